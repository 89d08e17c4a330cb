#include "plot_raster.h"

#include <algorithm>
#include <cstdlib>

namespace lotrix {
namespace {

// floor(a / b) for b > 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The nearest integer to q / n (n > 0), halves toward the smaller one:
// ceil(q / n - 1/2).
std::int64_t nearestDown(std::int64_t q, std::int64_t n) { return -floorDiv(n - 2 * q, 2 * n); }

bool dotOn(std::int64_t step, PlotPen pen) { return pen != PlotPen::kDot || step % 6 < 3; }

}  // namespace

PlotRaster::PlotRaster(QImage& image) : image_(image), clip_(image.rect()) {}

void PlotRaster::setClip(const QRect& clip) { clip_ = clip.intersected(image_.rect()); }

void PlotRaster::resetClip() { clip_ = image_.rect(); }

void PlotRaster::plot(std::int64_t x, std::int64_t y, QRgb color) {
  if (x < clip_.left() || x > clip_.right() || y < clip_.top() || y > clip_.bottom()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)))[x] = color | 0xFF000000u;
}

void PlotRaster::line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                      QRgb color, PlotPen pen) {
  if (clip_.isEmpty()) return;
  const std::int64_t dx = x2 - x1;
  const std::int64_t dy = y2 - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  if (steps == 0) return;  // a line to its own first point draws nothing

  // Along the longer axis: start, direction and the clip's extent.
  const std::int64_t start = xMajor ? x1 : y1;
  const std::int64_t direction = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t minorStart = xMajor ? y1 : x1;
  const std::int64_t minorDelta = xMajor ? dy : dx;
  const std::int64_t low = xMajor ? clip_.left() : clip_.top();
  const std::int64_t high = xMajor ? clip_.right() : clip_.bottom();

  // Steps i in [0, steps) whose position start + i * direction is in [low, high].
  std::int64_t first = direction > 0 ? low - start : start - high;
  std::int64_t last = direction > 0 ? high - start : start - low;
  first = std::max<std::int64_t>(first, 0);
  last = std::min<std::int64_t>(last, steps - 1);
  for (std::int64_t i = first; i <= last; ++i) {
    if (!dotOn(i, pen)) continue;
    const std::int64_t major = start + i * direction;
    const std::int64_t minor = minorStart + nearestDown(i * minorDelta, steps);
    if (xMajor) {
      plot(major, minor, color);
    } else {
      plot(minor, major, color);
    }
  }
}

void PlotRaster::rectangle(std::int64_t left, std::int64_t top, std::int64_t right,
                           std::int64_t bottom, QRgb color) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right == left || bottom == top || clip_.isEmpty()) return;
  // Only the part inside the clip is visited.
  const std::int64_t x0 = std::max<std::int64_t>(left, clip_.left());
  const std::int64_t x1 = std::min<std::int64_t>(right - 1, clip_.right());
  const std::int64_t y0 = std::max<std::int64_t>(top, clip_.top());
  const std::int64_t y1 = std::min<std::int64_t>(bottom - 1, clip_.bottom());
  for (std::int64_t x = x0; x <= x1; ++x) {
    plot(x, top, color);
    plot(x, bottom - 1, color);
  }
  for (std::int64_t y = y0; y <= y1; ++y) {
    plot(left, y, color);
    plot(right - 1, y, color);
  }
}

}  // namespace lotrix
