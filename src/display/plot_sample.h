#pragma once
// One sample of a graph line: its running number x and its value y.

namespace lotrix {

struct PlotSample {
  double x = 0.0;
  double y = 0.0;

  friend bool operator==(const PlotSample&, const PlotSample&) = default;
};

}  // namespace lotrix
