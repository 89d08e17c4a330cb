#pragma once
// Pixel-exact drawing of 1-pixel cosmetic lines on a 32-bit image, the way
// the platform draws them: a line goes from its first point up to, not
// including, its last; one pixel per step along the longer axis, the other
// coordinate rounded to the nearest pixel (halves toward the smaller
// coordinate, so a line covers the same pixels in either direction); a
// dotted pen draws 3 pixels and leaves 3, counted from the line's first
// point. Drawing is restricted to a clip rectangle; lines may reach far
// beyond it, only the steps inside it are visited.

#include <QImage>
#include <QRect>
#include <cstdint>

#include "plot_settings.h"

namespace lotrix {

class PlotRaster {
 public:
  // `image` is Format_RGB32 or Format_ARGB32 and outlives this object.
  explicit PlotRaster(QImage& image);

  // Restricts drawing to `clip` (within the image); resetClip() lifts it.
  void setClip(const QRect& clip);
  void resetClip();

  void line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb color,
            PlotPen pen);

  // The outline of the rectangle from (left, top) up to, not including,
  // (right, bottom), 1 pixel wide; corners in either order.
  void rectangle(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 QRgb color);

 private:
  void plot(std::int64_t x, std::int64_t y, QRgb color);

  QImage& image_;
  QRect clip_;
};

}  // namespace lotrix
