/*
 * Keeps a graph's picture between paints so that new samples cost only their own segments.
 * update() first decides whether the stored background still fits and whether the lines merely
 * continue those drawn; if so it appends, otherwise it starts again from a copy of the background.
 * drawn_ and owners_ describe what is on surface_, so they have to change together with it.
 */
#include "plot_canvas.h"

#include <algorithm>
#include <limits>

namespace lotrix {

bool PlotCanvas::linesFollowOn(std::span<const PlotLineView> lines) const {
  if (lines.size() != drawn_.size()) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const DrawnLine& drawn = drawn_[i];
    const std::span<const PlotSample> samples = lines[i].samples;
    if (lines[i].color != drawn.color || samples.size() < drawn.count) return false;
    // Only the last drawn sample is compared, so a change to an earlier one goes unnoticed unless
    // forgetLines() is called.
    if (drawn.count > 0 && samples[drawn.count - 1] != drawn.last) return false;
  }
  return true;
}

QRect PlotCanvas::drawLines(std::span<const PlotLineView> lines, bool fromStart) {
  const QSize size = surface_.size();
  PlotRaster raster(surface_, owners_.data());
  drawn_.resize(lines.size());
  // More lines than layers cannot be told apart: they share the top one.
  constexpr std::size_t kTopLayer = std::numeric_limits<std::uint8_t>::max();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    DrawnLine& drawn = drawn_[i];
    const std::size_t from = fromStart ? 0 : drawn.count;
    raster.setLayer(static_cast<std::uint8_t>(std::min(i + 1, kTopLayer)));
    drawPlotSegments(raster, size, look_, ranges_, scale_, lines[i], from);
    drawn.color = lines[i].color;
    drawn.count = lines[i].samples.size();
    if (drawn.count > 0) drawn.last = lines[i].samples[drawn.count - 1];
  }
  // The frame over the lines, where they came near it.
  const QRect changed = raster.written();
  if (!changed.isEmpty()) {
    // Layer 0 is the background's, and the clip limits the redrawing to the area the lines
    // touched, so the returned rectangle still covers every change.
    raster.setLayer(0);
    raster.setClip(changed);
    drawPlotFrame(raster, size, look_, scale_);
  }
  return changed;
}

QRect PlotCanvas::update(QSize size, double scale, const PlotLook& look,
                         std::span<const PlotLineView> lines) {
  const QSize surfaceSize = plotSurfaceSize(size, scale);
  // A new sample that alters the axis ranges moves all existing points, so it forces a new
  // background as well.
  const PlotRanges ranges = plotRanges(look, lines);
  const bool sameBackground = !background_.isNull() && background_.size() == surfaceSize &&
                              scale == scale_ && look == look_ && ranges == ranges_;
  if (sameBackground && linesFollowOn(lines)) return drawLines(lines, false);
  if (!sameBackground) {
    background_ = QImage(surfaceSize, QImage::Format_RGB32);
    scale_ = scale;
    look_ = look;
    ranges_ = ranges;
    renderPlotBackground(background_, look_, ranges_, scale_);
  }
  surface_ = background_.copy();
  owners_.assign(static_cast<std::size_t>(surfaceSize.width()) * surfaceSize.height(), 0);
  drawLines(lines, true);
  return surface_.rect();
}

}  // namespace lotrix
