#pragma once
// THIHub: one input, a fixed number of outputs fired in order, each with its
// own copy of the value and only after the previous output's chain finished.

#include <cstddef>
#include <source_location>
#include <vector>

#include "points.h"

namespace lotrix {

class THIHub : NonCopyable {
 public:
  explicit THIHub(std::size_t outputs) : outputs_(outputs) {}

  Input doEvent = input<&THIHub::event>(this);

  // Output n; a number past the last output throws std::out_of_range naming
  // the place that asked.
  Event& out(std::size_t n, std::source_location where = std::source_location::current()) {
    return numberedPoint(outputs_, n, "the hub", "output", where);
  }

 private:
  // The last output takes the incoming value itself: no later output can
  // see what its chain does to it.
  void event(TData& data) {
    if (outputs_.empty()) return;
    for (std::size_t i = 0; i + 1 < outputs_.size(); ++i) {
      TData copy = data;
      outputs_[i].fire(copy);
    }
    outputs_.back().fire(data);
  }

  std::vector<Event> outputs_;
};

}  // namespace lotrix
