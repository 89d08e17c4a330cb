#include "plot_lines.h"

#include "plotter.h"

namespace lotrix {

THIPlotLines::THIPlotLines(const PlotLinesSettings& settings)
    : color_(settings.color), name_(settings.name), step_(settings.step) {}

THIPlotLines::~THIPlotLines() {
  if (THIPlotter* plotter = plotter_.load()) plotter->detach(*this);
}

std::size_t THIPlotLines::count() const {
  std::lock_guard lock(mutex_);
  return count_;
}

std::vector<PlotSample> THIPlotLines::samples() const {
  std::lock_guard lock(mutex_);
  return samples_;
}

bool THIPlotLines::copyNewSamples(PlotLineCopy& copy) const {
  std::lock_guard lock(mutex_);
  // Between fresh starts stored samples are never taken back, so a copy of
  // the same start is their beginning.
  const bool sameStart = copy.starts == starts_;
  if (!sameStart) {
    copy.samples.clear();
    copy.starts = starts_;
  }
  copy.samples.insert(copy.samples.end(),
                      samples_.begin() + static_cast<std::ptrdiff_t>(copy.samples.size()), samples_.end());
  return sameStart;
}

void THIPlotLines::startAfresh() {
  std::lock_guard lock(mutex_);
  samples_.clear();  // keeps its capacity, which the store limit bounds
  count_ = 0;
  lastX_ = 0.0;
  ++starts_;
}

void THIPlotLines::add(TData& data) {
  const double y = data.toReal();
  bool stored = false;
  {
    std::lock_guard lock(mutex_);
    const double x = count_ == 0 ? 0.0 : lastX_ + step_;
    ++count_;
    lastX_ = x;
    // Once a stored sample lies past the limit, all later ones do too.
    if (samples_.empty() || samples_.back().x <= storeLimit_) {
      samples_.push_back({x, y});
      stored = true;
    }
  }
  if (!stored) return;  // the drawing stays the same
  if (THIPlotter* plotter = plotter_.load()) plotter->invalidate();
}

void THIPlotLines::attachTo(THIPlotter* plotter, double limit) {
  std::lock_guard lock(mutex_);
  // With a negative or zero step the samples do not move away from the
  // limit: keep them all.
  storeLimit_ = step_ > 0.0 ? limit : std::numeric_limits<double>::infinity();
  plotter_.store(plotter);
}

}  // namespace lotrix
