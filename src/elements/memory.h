#pragma once
// THIMemory: keeps one value.
//
//   doStore    keeps the incoming value (any kind) and fires onStore with it,
//              by forwarding.
//   doClear    the value becomes the default; fires nothing.
//   onStore    the value just stored.
//   getValue   the value kept: the default until the first store. With no
//              default it is the nothing kind (reads as "" or 0).
//
//   THIMemory pending;                 // no default value
//   THIMemory counter(TData(0));       // default 0

#include <utility>

#include "core/points.h"

namespace lotrix {

class THIMemory : NonCopyable {
 public:
  explicit THIMemory(TData defaultValue = TData())
      : default_(std::move(defaultValue)), value_(default_) {}

  Input doStore = input<&THIMemory::store>(this, "doStore");
  Input doClear = input<&THIMemory::clear>(this, "doClear");
  Event onStore{"onStore"};
  DataSource getValue = source<&THIMemory::value>(this, "getValue");

 private:
  void store(TData& data) {
    value_ = data;
    onStore.forward(data);
  }
  void clear(TData&) { value_ = default_; }
  void value(TData& out) const { out = value_; }

  const TData default_;
  TData value_;
};

}  // namespace lotrix
