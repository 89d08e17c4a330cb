#pragma once
// TClassChildGroupBox_2508370, the control panel: the left-hand column of the
// main window. Its frame holds the process lamp with the STOP button over
// it and the child panels; its telemetry decoder feeds the readouts, the
// button and the lamp from the records of the frame assembler, and hands the
// four measured quantities on to the graph lines. The main container holds
// it in a THIMultiElement and aligns widget() to the window's left edge.
//
//   in(0)    one record text: decoded by the telemetry decoder.
//   in(1)    run the serial port discovery (connection panel).
//   in(2)    the serial port failed to open or hung up: the connection panel
//            returns to Disconnected (any thread).
//   data(0)  the port field text (connection panel).
//   out(0)   thermocouple temperature       (temperature panel) -> graph line 1
//   out(1)   lower heater temperature       (temperature panel) -> graph line 2
//   out(2)   connect                        (connection panel)
//   out(3)   disconnect                     (connection panel)
//   out(4)   the stop command "S"           (a click on the enabled STOP button)
//   out(5)   upper heater power             (power panel)       -> graph line 3
//   out(6)   lower heater power             (power panel)       -> graph line 4
//
// The STOP button starts disabled and the lamp dark; an "O=" field lights the
// lamp and enables the button, a "hG=" field disables the button and darkens
// the lamp.

#include "core/do_data.h"
#include "core/hub.h"
#include "core/multi.h"
#include "display/firmware_panel.h"
#include "link/connection_panel.h"
#include "display/mode_panel.h"
#include "display/power_panel.h"
#include "display/profile_panel.h"
#include "display/temperature_panel.h"
#include "protocol/telemetry_decoder.h"
#include "ui/button.h"
#include "ui/group_box.h"
#include "ui/led.h"

class QWidget;

namespace lotrix {

class TClassChildGroupBox_2508370 : public TClassMultiBase {
 public:
  // `parent` is the main window.
  // `devices` is where the connection panel's discovery looks for the
  // adapter.
  explicit TClassChildGroupBox_2508370(
      QWidget* parent, platform::DeviceSource devices = platform::systemDeviceSource());

  // The frame, for the main window to align to its left edge.
  QWidget* widget() const noexcept { return frame.widget(); }

  THIEditMulti edit{3, 7, 1};

  // Controls in creation order: each one stands above those before it.
  THIGroupBox frame;
  THILED processLamp;
  THIButton stopButton;
  THIMultiElement<TClassChildPanel_2508420> firmwarePanel;
  THIMultiElement<TClassChildGroupBox_25084D0> profilePanel;
  THIMultiElement<TClassChildGroupBox_2508580> modePanel;
  THIMultiElement<TClassChildGroupBox_2508630> connectionPanel;
  THIMultiElement<TClassChildGroupBox_2508DC0> temperaturePanel;
  THIMultiElement<TClassChildGroupBox_2508FD0> powerPanel;

  TelemetryDecoder decoder;
  // "hG=" found: STOP disabled, then the lamp dark.
  THIHub processOffHub{2};
  THIDoData disableStop{TData(std::int32_t{0})};
  // "O=" found: the lamp lit, then STOP enabled.
  THIHub processOnHub{2};
  THIDoData enableStop{TData(std::int32_t{1})};
};

}  // namespace lotrix
