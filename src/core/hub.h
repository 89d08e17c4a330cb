#pragma once
// THIHub: one input, a fixed number of outputs fired in order, each with its
// own copy of the value and only after the previous output's chain finished.

#include <cstddef>
#include <vector>

#include "points.h"

namespace lotrix {

class THIHub : NonCopyable {
 public:
  explicit THIHub(std::size_t outputs) : outputs_(outputs) {}

  Input doEvent = input<&THIHub::event>(this);

  // Output n; a number past the last output throws std::out_of_range.
  Event& out(std::size_t n) { return outputs_.at(n); }

 private:
  void event(TData& data) {
    for (const Event& output : outputs_) {
      TData copy = data;
      output.fire(copy);
    }
  }

  std::vector<Event> outputs_;
};

}  // namespace lotrix
