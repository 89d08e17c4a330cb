#pragma once
// TClassChildGroupBox_2508DC0, the temperature panel: the thermocouple and
// the lower heater temperature, each as large coloured text under a caption,
// handed on unchanged to the graph (a DualReadoutPanel).
//
//   in(0)   kTopIn      thermocouple temperature: first out(0) fires, then
//                       the thermocouple readout shows it.
//   in(1)   kBottomIn   lower heater temperature: first the readout shows
//                       it, then out(1) fires.
//   out(0)  kTopOut     the value of in(0)  -> graph line 1 (red)
//   out(1)  kBottomOut  the value of in(1)  -> graph line 2 (blue)

#include "display/readout_panel.h"

namespace lotrix {

class TClassChildGroupBox_2508DC0 : public DualReadoutPanel {
 public:
  explicit TClassChildGroupBox_2508DC0(QWidget* parent);
};

using TemperaturePanel = TClassChildGroupBox_2508DC0;

}  // namespace lotrix
