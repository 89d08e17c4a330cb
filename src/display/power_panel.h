#pragma once
// TClassChildGroupBox_2508FD0, the power panel: the upper and the lower
// heater power, each as large coloured text under a caption, handed on
// unchanged to the graph (a DualReadoutPanel).
//
//   in(0)   kTopIn      upper heater power: the readout shows it, then
//                       out(0) fires.
//   in(1)   kBottomIn   lower heater power: the readout shows it, then
//                       out(1) fires.
//   out(0)  kTopOut     the value of in(0)  -> graph line 3 (magenta)
//   out(1)  kBottomOut  the value of in(1)  -> graph line 4 (sky blue)

#include "display/readout_panel.h"

namespace lotrix {

class TClassChildGroupBox_2508FD0 : public DualReadoutPanel {
 public:
  explicit TClassChildGroupBox_2508FD0(QWidget* parent);
};

using PowerPanel = TClassChildGroupBox_2508FD0;

}  // namespace lotrix
