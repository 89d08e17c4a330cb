#pragma once
// TClassChildGroupBox_2508370, the control panel: the left-hand column of the
// main window. Its frame holds the process lamp with the STOP button over
// it and the child panels; its telemetry decoder feeds the readouts, the
// button and the lamp from the records of the frame assembler, and hands the
// four measured quantities on to the graph lines. The main container holds
// it in a THIMultiElement and aligns widget() to the window's left edge.
//
//   in(0)    kRecordIn       one record text: decoded by the telemetry
//                            decoder.
//   in(1)    kDiscoveryIn    run the serial port discovery (connection panel).
//   in(2)    kPortFailedIn   a failure report of the serial port (a failed
//                            open, a hang-up, a stop write that fell short):
//                            if it is of the live connection the connection
//                            panel returns to Disconnected and out(7) fires
//                            with it (any thread; the panel decides on the
//                            GUI thread).
//   in(3)    kPortOpenedIn   integer: the connection whose port opened
//                            (connection panel; any thread).
//   data(0)  kPortTextData   the port field text (connection panel).
//   data(1)  kConnectionData the live connection's number (connection panel;
//                            GUI thread).
//   out(0)   kThermocoupleOut            thermocouple temperature
//                                        (temperature panel) -> graph line 1
//   out(1)   kLowerHeaterTemperatureOut  lower heater temperature
//                                        (temperature panel) -> graph line 2
//   out(2)   kConnectOut                 connect (connection panel)
//   out(3)   kDisconnectOut              disconnect (connection panel)
//   out(4)   kStopOut                    the stop command "S" (a click on the
//                                        enabled STOP button)
//   out(5)   kUpperHeaterPowerOut        upper heater power (power panel)
//                                        -> graph line 3
//   out(6)   kLowerHeaterPowerOut        lower heater power (power panel)
//                                        -> graph line 4
//   out(7)   kFailureOut                 a failure of the live connection, to
//                                        be told to the user (connection
//                                        panel; GUI thread)
//   out(8)   kConnectionStatusOut        the connection's state in words,
//                                        UTF-8, for the status line
//                                        (connection panel; GUI thread)
//
// The STOP button starts disabled and the lamp dark; an "O=" field of the
// live connection lights the lamp and enables the button, a "hG=" field
// disables the button and darkens the lamp, and so does entering
// Disconnected, for any reason. Both fields take effect on the GUI thread.
//
// The readouts keep their texts when a connection ends, but are drawn in
// the disabled-text colour from then until the first record of the next
// connection (LiveMark), and while the live connection is silent (no
// record for 3 s), which the connection panel's status text counts.
//
// Keyboard: Tab and Shift+Tab go port field -> connect button -> STOP
// (disabled controls are skipped); Space or Enter press the focused button;
// Escape anywhere in the window presses STOP when it is enabled.

#include <cstddef>

#include "connection/connection_panel.h"
#include "core/do_data.h"
#include "core/hub.h"
#include "core/multi.h"
#include "display/connection_gate.h"
#include "display/firmware_panel.h"
#include "display/live_mark.h"
#include "display/readout_panels.h"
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
  // adapter; `connection` the connection panel's additions.
  explicit TClassChildGroupBox_2508370(
      QWidget* parent, platform::DeviceSource devices = platform::systemDeviceSource(),
      ConnectionOptions connection = {});

  // The frame, for the main window to align to its left edge.
  QWidget* widget() const noexcept { return frame.widget(); }

  enum Inputs : std::size_t { kRecordIn, kDiscoveryIn, kPortFailedIn, kPortOpenedIn, kInputCount };
  enum Outputs : std::size_t {
    kThermocoupleOut, kLowerHeaterTemperatureOut, kConnectOut, kDisconnectOut, kStopOut,
    kUpperHeaterPowerOut, kLowerHeaterPowerOut, kFailureOut, kConnectionStatusOut, kOutputCount
  };
  enum DataPoints : std::size_t { kPortTextData, kConnectionData, kDataCount };
  // The points of the table above: the designed ones plus the failure input
  // and output, the port-opened input, the status output and the
  // connection data point.
  static_assert(kInputCount == 4 && kOutputCount == 9 && kDataCount == 2);

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  // Controls in creation order: each one stands above those before it.
  THIGroupBox frame;
  THILED processLamp;
  THIButton stopButton;
  THIMultiElement<FirmwarePanel> firmwarePanel;
  THIMultiElement<ProfilePanel> profilePanel;
  THIMultiElement<ModePanel> modePanel;
  THIMultiElement<ConnectionPanel> connectionPanel;
  THIMultiElement<TemperaturePanel> temperaturePanel;
  THIMultiElement<PowerPanel> powerPanel;

  // A record: first the live mark, then the decoder.
  THIHub recordHub{2};
  TelemetryDecoder decoder;
  // STOP and the lamp follow the connection: the "O=" field counts only
  // while the connection it came from is live; entering Disconnected
  // disables STOP and darkens the lamp.
  ConnectionGate processGate;
  // Whether the readouts show the live connection's values.
  LiveMark liveMark;
  // Connect: open the gate, then the connect output, then the live mark.
  THIHub connectedHub{3};
  // Disconnect: shut the gate (STOP disabled, lamp dark), then the
  // disconnect output, then the readouts drawn stale.
  THIHub disconnectedHub{3};
  // "hG=" found, or the connection ended: STOP disabled, then the lamp dark.
  THIHub processOffHub{2};
  THIDoData disableStop{TData(std::int32_t{0})};
  // "O=" found: the lamp lit, then STOP enabled.
  THIHub processOnHub{2};
  THIDoData enableStop{TData(std::int32_t{1})};
  // The live mark to the five readout panels: 1 live, 0 stale.
  THIDoData markLive{TData(std::int32_t{1})};
  THIDoData markStale{TData(std::int32_t{0})};
  THIHub liveHub{5};
};

using ControlPanel = TClassChildGroupBox_2508370;

}  // namespace lotrix
