#include "elements/switch.h"

namespace lotrix {

void THISwitch::toggle(TData& data) {
  state_ = state_ == 0 ? 1 : 0;
  // The state just entered decides the second event, even if onSwitch's
  // chain toggles the switch again.
  const bool entered = state_ == 1;
  TData switched = currentValue();
  onSwitch.fire(switched);
  data = entered ? settings_.on : settings_.off;
  (entered ? onOn : onOff).forward(data);
}

void THISwitch::reset(TData& data) {
  if (state_ == 1) toggle(data);
}

}  // namespace lotrix
