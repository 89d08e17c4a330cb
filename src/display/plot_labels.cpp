/*
 * Measures the inked box of scale labels and drops labels at regular steps until the remaining
 * neighbours stand far enough apart.
 */
#include "plot_labels.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace lotrix {
namespace {

// The free pixels between two boxes along the direction in which they lie
// apart most: negative when they overlap.
int freePixelsBetween(const QRect& a, const QRect& b) {
  // QRect's right edge is inclusive, hence the - 1: a box ending at 9 and one starting at 12 have
  // 2 free pixels between them.
  const int across = std::max(b.left() - a.right(), a.left() - b.right()) - 1;
  const int down = std::max(b.top() - a.bottom(), a.top() - b.bottom()) - 1;
  return std::max(across, down);
}

bool neighboursTouch(const std::vector<PlotLabel>& labels, std::size_t stride, int minimumGap) {
  for (std::size_t i = stride; i < labels.size(); i += stride) {
    if (freePixelsBetween(labels[i - stride].ink, labels[i].ink) < minimumGap) return true;
  }
  return false;
}

}  // namespace

PlotLabel makePlotLabel(QPoint topLeft, QString text, const QFontMetrics& metrics) {
  const QRect ink = metrics.tightBoundingRect(text).translated(topLeft + QPoint(0, metrics.ascent()));
  return {topLeft, std::move(text), ink};
}

void thinOutTouchingLabels(std::vector<PlotLabel>& labels, int minimumGap) {
  // Doubling keeps the spacing even and the first label in place: stride 4 on ten labels leaves
  // numbers 0, 4 and 8.
  std::size_t stride = 1;
  while (stride < labels.size() && neighboursTouch(labels, stride, minimumGap)) stride *= 2;
  if (stride == 1) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < labels.size(); i += stride) labels[kept++] = std::move(labels[i]);
  labels.resize(kept);
}

}  // namespace lotrix
