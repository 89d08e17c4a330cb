#pragma once
// Pixel-exact drawing of cosmetic lines on a 32-bit image, the way the
// platform draws them: a line goes from its first point up to, not
// including, its last; one step per pixel along the longer axis, the other
// coordinate rounded to the nearest pixel (halves toward the smaller
// coordinate, so a line covers the same pixels in either direction); a
// dotted pen draws 3 steps and leaves 3, counted from the line's first
// point. Drawing is restricted to a clip rectangle; lines may reach far
// beyond it, only the steps inside it are visited.
//
// For a surface drawn at a device pixel ratio above 1 the pen is `width`
// pixels wide: each step fills the width x width block whose top-left
// corner is the step's point, and a dot is 3 * width steps long. A width of
// 1 is the platform's 1-pixel pen.
//
// Layers keep the order of lines drawn at different times: with an owner
// map (one byte per pixel), a line of layer n leaves the pixels last drawn
// by a higher layer as they are, so lines drawn later in time but lower in
// order stay under the higher ones, as if all had been drawn in order.

#include <QImage>
#include <QRect>
#include <cstdint>

#include "plot_settings.h"

namespace lotrix {

class PlotRaster {
 public:
  // `image` is Format_RGB32 or Format_ARGB32 and outlives this object;
  // `owners`, when given, holds image.width() * image.height() bytes, row by
  // row, and outlives it too.
  explicit PlotRaster(QImage& image, std::uint8_t* owners = nullptr);

  // Restricts drawing to `clip` (within the image); resetClip() lifts it.
  void setClip(const QRect& clip);
  void resetClip();

  void setWidth(int width);  // at least 1
  // 0 (the default) draws over everything and leaves the owner map alone.
  void setLayer(std::uint8_t layer) { layer_ = layer; }

  void line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb color,
            PlotPen pen);

  // The outline of the rectangle from (left, top) up to, not including,
  // (right, bottom), `width` pixels wide inside it; corners in either order.
  void rectangle(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 QRgb color);

  // The bounding rectangle of the pixels written since the last reset.
  QRect written() const { return written_; }
  void resetWritten() { written_ = QRect(); }

 private:
  void plot(std::int64_t x, std::int64_t y, QRgb color);
  void block(std::int64_t x, std::int64_t y, QRgb color);

  uchar* const bits_;
  const qsizetype stride_;
  const int imageWidth_;
  const QRect bounds_;
  std::uint8_t* const owners_;
  QRect clip_;
  int width_ = 1;
  std::uint8_t layer_ = 0;
  QRect written_;
};

}  // namespace lotrix
