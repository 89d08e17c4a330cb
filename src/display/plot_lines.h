#pragma once
// THIPlotLines: one line of a graph (THIPlotter). Each value on doAdd is
// read as a number (the to-real conversion of TData) and appended as the
// next sample: x is 0 for the first sample, then the last x plus the step.
// Lines are drawn 1 pixel wide, solid, and never drop samples to make room.
//
// A line attached to a graph whose ranges make samples beyond some x
// invisible (a fixed upper end of the sample axis, a fixed value axis) stores
// the samples up to that x and the first one past it, so that the segment
// crossing the edge is still drawn, and stops storing there; it keeps
// counting. What is drawn is the same as with every sample stored, while
// memory and paint time stay bounded however long the program runs; a
// sample that is not stored asks for no repaint, since nothing changes.
//
// The graph can start a line afresh (THIPlotter::doClear): its samples go
// and the next one is numbered 0 again.
//
// doAdd may be called on any thread; the graph reads the samples on the GUI
// thread, under the same lock as the appends.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/points.h"
#include "plot_sample.h"

namespace lotrix {

class THIPlotter;

// The copy of a line's stored samples that its graph keeps for drawing.
struct PlotLineCopy {
  std::vector<PlotSample> samples;
  std::uint64_t starts = 0;  // how often the line had started afresh when it was copied
};

struct PlotLinesSettings {
  std::uint32_t color = 0;  // 0x00BBGGRR or a system colour
  std::string_view name{};  // Windows-1251
  double step = 1.0;        // x distance of consecutive samples
};

class THIPlotLines : NonCopyable {
 public:
  explicit THIPlotLines(const PlotLinesSettings& settings);
  // Leaves the graph it is attached to (on the GUI thread).
  ~THIPlotLines();

  // Adds one sample with the value read as a number.
  Input doAdd = input<&THIPlotLines::add>(this, "doAdd");

  std::uint32_t color() const noexcept { return color_; }
  const std::string& name() const noexcept { return name_; }

  // Samples added since the line began or last started afresh, stored or
  // not.
  std::size_t count() const;
  // The stored samples, in arrival order.
  std::vector<PlotSample> samples() const;
  // Brings `copy`, an earlier copy of the stored samples, up to date by
  // appending those stored since. Returns false when the line has started
  // afresh since: then the copy holds the new samples only.
  bool copyNewSamples(PlotLineCopy& copy) const;

 private:
  friend class THIPlotter;

  void add(TData& data);
  // Drops the samples; the next one is numbered 0. Asks for no repaint.
  void startAfresh();
  // Set by the graph on attach and detach: samples with x above `limit`
  // after the first one are not stored (infinity: all are).
  void attachTo(THIPlotter* plotter, double limit);

  const std::uint32_t color_;
  const std::string name_;
  const double step_;

  mutable std::mutex mutex_;
  std::vector<PlotSample> samples_;
  std::size_t count_ = 0;
  std::uint64_t starts_ = 0;  // times started afresh
  double lastX_ = 0.0;
  double storeLimit_ = std::numeric_limits<double>::infinity();
  std::atomic<THIPlotter*> plotter_{nullptr};
};

}  // namespace lotrix
