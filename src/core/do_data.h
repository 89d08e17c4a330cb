#pragma once
// THIDoData: discards the incoming value and emits its fixed value (or the
// answer of its data point, when linked) on its output, by forwarding.

#include "points.h"

namespace lotrix {

class THIDoData : NonCopyable {
 public:
  THIDoData() = default;
  explicit THIDoData(TData value) : value_(std::move(value)) {}

  Input doData = input<&THIDoData::data>(this, "doData");
  Event onEventData{"onEventData"};
  DataPoint dataData{"dataData"};

 private:
  void data(TData& d) {
    TData out = value_;
    dataData.read(out);
    d = std::move(out);
    onEventData.forward(d);
  }

  const TData value_{};
};

}  // namespace lotrix
