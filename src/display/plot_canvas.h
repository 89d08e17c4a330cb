#pragma once
// The drawing surface of a graph kept from paint to paint. The static layer
// (background, grid, labels, frame) is drawn once per size, device pixel
// ratio, look and axis ranges; each new segment of a line is drawn once,
// onto the surface, in its line's layer, and the frame again over it. At
// every update the surface is, pixel for pixel, what renderPlot() draws from
// all samples, and update() says which part of it changed.
//
// Threads: GUI thread.

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "plot_render.h"

namespace lotrix {

class PlotCanvas {
 public:
  // Brings the surface up to the lines (all their stored samples, in
  // order) at `size` (the window's, in its own pixels) and device pixel
  // ratio `scale`. Returns the changed part of the surface, in surface
  // pixels: empty when nothing changed. A line whose samples are not those
  // drawn so far and more redraws all lines.
  QRect update(QSize size, double scale, const PlotLook& look, std::span<const PlotLineView> lines);

  // Forgets the lines drawn: the next update draws all of them again.
  void forgetLines() { drawn_.clear(); }

  // The surface as of the last update, plotSurfaceSize(size, scale) large.
  const QImage& surface() const noexcept { return surface_; }

 private:
  struct DrawnLine {
    QColor color;
    std::size_t count = 0;  // samples drawn
    PlotSample last;        // the last of them
  };

  bool linesFollowOn(std::span<const PlotLineView> lines) const;
  // Draws the lines' segments from the first one not drawn yet (all when
  // fromStart); returns the part of the surface written.
  QRect drawLines(std::span<const PlotLineView> lines, bool fromStart);

  QImage background_;
  QImage surface_;
  std::vector<std::uint8_t> owners_;  // per surface pixel: 1 + the line that drew it last
  std::vector<DrawnLine> drawn_;
  double scale_ = 0.0;
  PlotLook look_;
  PlotRanges ranges_;
};

}  // namespace lotrix
