#pragma once
// THIHub: one input, a fixed number of outputs fired in order, each with its
// own copy of the value and only after the previous output's chain finished.

#include <cstddef>

#include "points.h"

namespace lotrix {

class THIHub : public NumberedOutputs {
 public:
  explicit THIHub(std::size_t outputs) : NumberedOutputs(outputs, "the hub") {}

  Input doEvent = input<&THIHub::event>(this, "doEvent");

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
};

}  // namespace lotrix
