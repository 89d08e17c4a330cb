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

}  // namespace

// bits() once: the non-const scanLine() would check for sharing at every
// pixel.
PlotRaster::PlotRaster(QImage& image, std::uint8_t* owners)
    : bits_(image.bits()),
      stride_(image.bytesPerLine()),
      imageWidth_(image.width()),
      bounds_(image.rect()),
      owners_(owners),
      clip_(bounds_) {}

void PlotRaster::setClip(const QRect& clip) { clip_ = clip.intersected(bounds_); }

void PlotRaster::resetClip() { clip_ = bounds_; }

void PlotRaster::setWidth(int width) { width_ = std::max(width, 1); }

void PlotRaster::plot(std::int64_t x, std::int64_t y, QRgb color) {
  if (x < clip_.left() || x > clip_.right() || y < clip_.top() || y > clip_.bottom()) return;
  if (owners_ && layer_ != 0) {
    std::uint8_t& owner = owners_[y * imageWidth_ + x];
    if (owner > layer_) return;
    owner = layer_;
  }
  reinterpret_cast<QRgb*>(bits_ + y * stride_)[x] = color | 0xFF000000u;
  written_ |= QRect(static_cast<int>(x), static_cast<int>(y), 1, 1);
}

void PlotRaster::block(std::int64_t x, std::int64_t y, QRgb color) {
  for (int dy = 0; dy < width_; ++dy) {
    for (int dx = 0; dx < width_; ++dx) plot(x + dx, y + dy, color);
  }
}

void PlotRaster::line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                      QRgb color, PlotPen pen) {
  if (clip_.isEmpty()) return;
  const std::int64_t dx = x2 - x1;
  const std::int64_t dy = y2 - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  if (steps == 0) return;  // a line to its own first point draws nothing

  // Along the longer axis: start, direction and the clip's extent (widened
  // by the pen, whose blocks reach width - 1 pixels past their point).
  const std::int64_t start = xMajor ? x1 : y1;
  const std::int64_t direction = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t minorStart = xMajor ? y1 : x1;
  const std::int64_t minorDelta = xMajor ? dy : dx;
  const std::int64_t low = (xMajor ? clip_.left() : clip_.top()) - (width_ - 1);
  const std::int64_t high = xMajor ? clip_.right() : clip_.bottom();
  const std::int64_t dash = 3 * static_cast<std::int64_t>(width_);

  // Steps i in [0, steps) whose position start + i * direction is in [low, high].
  std::int64_t first = direction > 0 ? low - start : start - high;
  std::int64_t last = direction > 0 ? high - start : start - low;
  first = std::max<std::int64_t>(first, 0);
  last = std::min<std::int64_t>(last, steps - 1);
  for (std::int64_t i = first; i <= last; ++i) {
    if (pen == PlotPen::kDot && i % (2 * dash) >= dash) continue;
    const std::int64_t major = start + i * direction;
    const std::int64_t minor = minorStart + nearestDown(i * minorDelta, steps);
    if (xMajor) {
      block(major, minor, color);
    } else {
      block(minor, major, color);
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
  for (int k = 0; k < width_; ++k) {
    for (std::int64_t x = x0; x <= x1; ++x) {
      plot(x, top + k, color);
      plot(x, bottom - 1 - k, color);
    }
    for (std::int64_t y = y0; y <= y1; ++y) {
      plot(left + k, y, color);
      plot(right - 1 - k, y, color);
    }
  }
}

}  // namespace lotrix
