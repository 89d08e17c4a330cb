/*
 * Builds the control panel's widgets and joins them to the telemetry decoder and the panel's outer
 * points; after construction the behaviour lies in these connections. A record goes to the live
 * mark and then to the decoder, whose fields go to the readout panels or, for process on and off,
 * through processGate to STOP and the lamp. The connection panel's connect and disconnect events
 * drive both the gate and the live mark. Hubs fix the order where one event has several effects,
 * so their output numbers matter.
 */
#include "display/control_panel.h"

#include <QComboBox>
#include <QPushButton>
#include <utility>

#include <string>

#include "core/cp1251.h"
#include "protocol/stop_command.h"
#include "ui/colors.h"

namespace lotrix {

// Members are built in the order the header declares them, and the controls take frame.client() as
// parent, so frame has to stay declared ahead of them. The lamp comes before STOP so that the
// button lies over it and leaves a rim: 10 - 4 = 6 pixels at the left, 379 - 373 = 6 at the right,
// 352 - 345 = 7 above and 410 - 402 = 8 below.
TClassChildGroupBox_2508370::TClassChildGroupBox_2508370(QWidget* parent,
                                                         platform::DeviceSource devices,
                                                         ConnectionOptions connection)
    : TClassMultiBase(edit),
      frame(parent, {.bounds = {.left = 0, .top = 0, .width = 386, .height = 512},
                     .caption = "Панель управления"_cp,
                     .font = {.face = "MS Sans Serif"_cp, .points = 8}}),
      processLamp(frame.client(), {.bounds = {.left = 4, .top = 345, .width = 375, .height = 65},
                                   .shape = LedShape::rectangle,
                                   .onColor = rgbColor(255, 0, 0),
                                   .offColor = rgbColor(128, 0, 0)}),
      stopButton(frame.client(), {.bounds = {.left = 10, .top = 352, .width = 363, .height = 50},
                                  .caption = "СТОП"_cp,
                                  .font = {.face = "Arial"_cp, .points = 10, .bold = true},
                                  .fontColor = rgbColor(255, 0, 0),
                                  .enabled = false,
                                  .data = TData(std::string(kStopCommand)),
                                  .hint = "Выключение процесса пайки"_cp,
                                  .windowKey = Qt::Key_Escape}),
      firmwarePanel(frame.client()),
      profilePanel(frame.client()),
      modePanel(frame.client()),
      connectionPanel(frame.client(), std::move(devices), platform::systemDeviceListing(), connection),
      temperaturePanel(frame.client()),
      powerPanel(frame.client()) {
  nameElements({{frame, "frame"},
                {processLamp, "processLamp"},
                {stopButton, "stopButton"},
                {firmwarePanel, "firmwarePanel"},
                {profilePanel, "profilePanel"},
                {modePanel, "modePanel"},
                {connectionPanel, "connectionPanel"},
                {temperaturePanel, "temperaturePanel"},
                {powerPanel, "powerPanel"},
                {recordHub, "recordHub"},
                {decoder, "decoder"},
                {processGate, "processGate"},
                {liveMark, "liveMark"},
                {connectedHub, "connectedHub"},
                {disconnectedHub, "disconnectedHub"},
                {processOffHub, "processOffHub"},
                {disableStop, "disableStop"},
                {processOnHub, "processOnHub"},
                {enableStop, "enableStop"},
                {markLive, "markLive"},
                {markStale, "markStale"},
                {liveHub, "liveHub"}});

  // Left unlinked by design: the fixed values have no override.
  markOptional(disableStop.dataData, enableStop.dataData, markLive.dataData, markStale.dataData);

  // Tab order: port field, connect button, STOP.
  QWidget::setTabOrder(connectionPanel.inner().portField().widget(),
                       connectionPanel.inner().connectButton().widget());
  QWidget::setTabOrder(connectionPanel.inner().connectButton().widget(), stopButton.widget());

  connect(edit.in(kRecordIn), recordHub.doEvent);
  // The live mark takes output 0 so that its hand-over to the GUI thread is queued before the
  // decoder's fields cause any widget work; swapped, a connection's first values could appear in
  // the stale colour.
  connect(recordHub.out(0), liveMark.doRecord);
  connect(recordHub.out(1), decoder.doRecord);
  connect(edit.in(kDiscoveryIn), connectionPanel.in(ConnectionPanel::kDiscoveryIn));
  connect(edit.in(kPortFailedIn), connectionPanel.in(ConnectionPanel::kPortFailedIn));
  connect(edit.in(kPortOpenedIn), connectionPanel.in(ConnectionPanel::kPortOpenedIn));
  connect(edit.data(kPortTextData), connectionPanel.data(ConnectionPanel::kPortTextData));
  connect(edit.data(kConnectionData), connectionPanel.data(ConnectionPanel::kConnectionData));

  connect(decoder.found(Field::Thermocouple),
          temperaturePanel.in(TemperaturePanel::kTopIn));
  connect(decoder.found(Field::LowerHeaterTemperature),
          temperaturePanel.in(TemperaturePanel::kBottomIn));
  connect(decoder.found(Field::ActiveProfile), profilePanel.in(ProfilePanel::kValueIn));
  connect(decoder.found(Field::Mode), modePanel.in(ModePanel::kValueIn));
  connect(decoder.found(Field::UpperHeaterPower), powerPanel.in(PowerPanel::kTopIn));
  connect(decoder.found(Field::LowerHeaterPower), powerPanel.in(PowerPanel::kBottomIn));
  connect(decoder.found(Field::Firmware), firmwarePanel.in(FirmwarePanel::kFirmwareIn));
  connect(decoder.found(Field::ProcessOff), processGate.doOff);
  connect(decoder.found(Field::ProcessOn), processGate.doOn);
  // A "hG=" field and the shutting of the gate end in the same hub, so both switch the process
  // display off by the same two steps.
  connect(processGate.onOff, processOffHub.doEvent);
  connect(processGate.onOn, processOnHub.doEvent);
  connect(processGate.onShut, processOffHub.doEvent);

  // The graph outputs are fed from the panels, not from the decoder directly, so a graph line gets
  // what its readout panel passes on.
  connect(temperaturePanel.out(TemperaturePanel::kTopOut), edit.out(kThermocoupleOut));
  connect(temperaturePanel.out(TemperaturePanel::kBottomOut),
          edit.out(kLowerHeaterTemperatureOut));
  // The gate opens before the connect output fires, so an "O=" field that arrives as soon as the
  // port is open finds it open. The live mark comes last and starts counting silence from there.
  connect(connectionPanel.out(ConnectionPanel::kConnectOut), connectedHub.doEvent);
  connect(connectedHub.out(0), processGate.doOpen);
  connect(connectedHub.out(1), edit.out(kConnectOut));
  connect(connectedHub.out(2), liveMark.doOpen);
  // Shutting the gate first keeps an "O=" field that is still under way from lighting the lamp
  // while the disconnect is carried out.
  connect(connectionPanel.out(ConnectionPanel::kDisconnectOut), disconnectedHub.doEvent);
  connect(disconnectedHub.out(0), processGate.doShut);
  connect(disconnectedHub.out(1), edit.out(kDisconnectOut));
  connect(disconnectedHub.out(2), liveMark.doShut);
  connect(stopButton.onClick, edit.out(kStopOut));
  connect(powerPanel.out(PowerPanel::kTopOut), edit.out(kUpperHeaterPowerOut));
  connect(powerPanel.out(PowerPanel::kBottomOut), edit.out(kLowerHeaterPowerOut));
  connect(connectionPanel.out(ConnectionPanel::kFailureOut), edit.out(kFailureOut));
  connect(connectionPanel.out(ConnectionPanel::kStatusOut), edit.out(kConnectionStatusOut));

  // Off disables STOP before the lamp goes dark, and on lights the lamp before STOP is enabled, so
  // in neither sequence is the button enabled over a dark lamp.
  connect(processOffHub.out(0), disableStop.doData);
  connect(disableStop.onEventData, stopButton.doEnabled);
  connect(processOffHub.out(1), processLamp.doOff);
  connect(processOnHub.out(0), processLamp.doOn);
  connect(processOnHub.out(1), enableStop.doData);
  connect(enableStop.onEventData, stopButton.doEnabled);

  // onLive and onStale fire without a value; markLive and markStale supply the 1 or 0 that the
  // panels' kLiveIn inputs expect.
  connect(liveMark.onLive, markLive.doData);
  connect(markLive.onEventData, liveHub.doEvent);
  connect(liveMark.onStale, markStale.doData);
  connect(markStale.onEventData, liveHub.doEvent);
  connect(liveHub.out(0), firmwarePanel.in(FirmwarePanel::kLiveIn));
  connect(liveHub.out(1), profilePanel.in(ProfilePanel::kLiveIn));
  connect(liveHub.out(2), modePanel.in(ModePanel::kLiveIn));
  connect(liveHub.out(3), temperaturePanel.in(TemperaturePanel::kLiveIn));
  connect(liveHub.out(4), powerPanel.in(PowerPanel::kLiveIn));
  connect(liveMark.onSilence, connectionPanel.in(ConnectionPanel::kSilenceIn));
}

}  // namespace lotrix
