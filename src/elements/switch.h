#pragma once
// THISwitch: a two-state switch that holds one value for each state. It is
// in state 0 at creation, its current value state 0's.
//
//   doSwitch  toggles the state, then fires onSwitch with the new state's
//             value and, after that event's chain has finished, onOn (on
//             entering state 1) or onOff (on entering state 0) with the same
//             value, by forwarding. The incoming value is ignored.
//   doReset   returns to state 0: in state 1 it is a toggle, with its
//             events; in state 0 it does nothing.
//   onSwitch  every toggle, first: the new state's value.
//   onOn      entering state 1: state 1's value.
//   onOff     entering state 0: state 0's value.
//   getValue  the current state's value.
//   getState  the current state (integer 0 or 1).
//
//   THISwitch connectionSwitch({.off = TData("Подключить"_cp), .on = TData("Отключить"_cp)});

#include <cstdint>
#include <utility>

#include "core/points.h"

namespace lotrix {

class THISwitch : NonCopyable {
 public:
  struct Settings {
    TData off;  // state 0's value
    TData on;   // state 1's value
  };

  explicit THISwitch(Settings settings) : settings_(std::move(settings)) {}

  Input doSwitch = input<&THISwitch::toggle>(this, "doSwitch");
  Input doReset = input<&THISwitch::reset>(this, "doReset");
  Event onSwitch{"onSwitch"};
  Event onOn{"onOn"};
  Event onOff{"onOff"};
  DataSource getValue = source<&THISwitch::value>(this, "getValue");
  DataSource getState = source<&THISwitch::stateValue>(this, "getState");

 private:
  void reset(TData& data);
  void toggle(TData& data);
  const TData& currentValue() const { return state_ == 0 ? settings_.off : settings_.on; }
  void value(TData& out) const { out = currentValue(); }
  void stateValue(TData& out) const { out = TData(state_); }

  const Settings settings_;
  std::int32_t state_ = 0;
};

}  // namespace lotrix
