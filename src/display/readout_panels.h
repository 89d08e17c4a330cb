#pragma once
// The four readout panels of the control panel, each built from the shapes of
// display/readout_panel.h; readout_panels.cpp gives each one's geometry,
// colours and captions.
//
// `parent` of each is the control panel frame's client area.

#include "display/readout_panel.h"

namespace lotrix {

// TClassChildGroupBox_2508580, the mode panel: the group "Режим" with the
// controller's operating mode as it was sent (a SingleReadoutPanel).
//
//   in(0)   kValueIn    the mode text: the readout shows it.
class TClassChildGroupBox_2508580 : public SingleReadoutPanel {
 public:
  explicit TClassChildGroupBox_2508580(QWidget* parent);
};
using ModePanel = TClassChildGroupBox_2508580;

// TClassChildGroupBox_25084D0, the active profile panel: the group
// "Активный профиль пайки" with the controller's active soldering profile as
// it was sent (a SingleReadoutPanel).
//
//   in(0)   kValueIn    the profile text: the readout shows it.
class TClassChildGroupBox_25084D0 : public SingleReadoutPanel {
 public:
  explicit TClassChildGroupBox_25084D0(QWidget* parent);
};
using ProfilePanel = TClassChildGroupBox_25084D0;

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
class TClassChildGroupBox_2508DC0 : public DualReadoutPanel {
 public:
  explicit TClassChildGroupBox_2508DC0(QWidget* parent);
};
using TemperaturePanel = TClassChildGroupBox_2508DC0;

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
class TClassChildGroupBox_2508FD0 : public DualReadoutPanel {
 public:
  explicit TClassChildGroupBox_2508FD0(QWidget* parent);
};
using PowerPanel = TClassChildGroupBox_2508FD0;

}  // namespace lotrix
