#include "connection/connection_panel.h"

#include <QObject>
#include <QWidget>
#include <utility>

#include "core/cp1251.h"
#include "core/failure_report.h"
#include "core/stderr_line.h"
#include "ui/gui_thread.h"

namespace lotrix {

void TClassChildGroupBox_2508630::LiveConnection::handOver(TData& data) {
  if (!context_) return;
  // Queued even on the GUI thread itself: a failure reported from within a
  // transition's own chain must not toggle the switch in the middle of it.
  postToGui(context_, [this, value = data]() mutable { decide(value); });
}

void TClassChildGroupBox_2508630::LiveConnection::decide(TData& report) {
  const auto failure = FailureReport::fromData(report);
  TData state;
  if (!failure || !dataState.read(state)) return;
  // A report of an earlier connection, or one that comes after the panel has
  // left Connected, belongs to a connection that is over.
  if (failure->connection != connection_ || state.toInt() != 1) return;
  onLive.fire(report);
}

std::vector<ComboBoxItem> TClassChildGroupBox_2508630::portListItems(
    const std::vector<platform::SerialPortName>& ports) {
  std::vector<ComboBoxItem> items;
  for (const platform::SerialPortName& port : ports) {
    const std::string number = std::to_string(port.number);
    // One line each: a mapped path may hold a line feed.
    items.push_back({"COM" + number + " — " + escapeControls(port.name), number});
  }
  return items;
}

TClassChildGroupBox_2508630::TClassChildGroupBox_2508630(QWidget* parent, platform::DeviceSource devices,
                                                         platform::DeviceListing listing,
                                                         ConnectionOptions options,
                                                         PortReconnect::Probe adapterBack,
                                                         platform::PortNameSource portNames)
    : TClassMultiBase(edit),
      groupBox_(parent, {.bounds = {.left = 10, .top = 60, .width = 362, .height = 80},
                         .caption = "Подключение"_cp,
                         .font = {.face = "MS Sans Serif"_cp, .points = 10}}),
      portLabel_(groupBox_.client(), {.bounds = {.left = 25, .top = 17, .width = 97, .height = 17},
                                      .text = "Порт контроллера"_cp,
                                      .font = {.face = "MS Sans Serif"_cp, .points = 8},
                                      .align = TextAlign::left,
                                      .autoSize = true}),
      portField_(groupBox_.client(), {.bounds = {.left = 25, .top = 34, .width = 170, .height = 21},
                                      .font = {.face = "MS Sans Serif"_cp, .points = 8},
                                      .background = kColorWindow,
                                      .maxVisibleRows = 8,
                                      .hint = "Порт подключения"_cp,
                                      .items = [portNames] { return portListItems(portNames()); },
                                      .placeholder = "адаптер не найден"_cp}),
      connectButton_(groupBox_.client(), {.bounds = {.left = 195, .top = 33,
                                                     .width = 115, .height = 23},
                                          .caption = "Подключить"_cp,
                                          .font = {.face = "MS Sans Serif"_cp, .points = 8}}),
      connectionLamp_(groupBox_.client(), {.bounds = {.left = 310, .top = 35,
                                                      .width = 20, .height = 20},
                                           .shape = LedShape::square,
                                           .onColor = rgbColor(0, 255, 0),
                                           .offColor = rgbColor(0, 128, 0),
                                           .highlightColor = rgbColor(255, 255, 255)}),
      connectionSwitch_({.off = TData("Подключить"_cp),
                         .on = TData("Отключить"_cp)}),
      deviceEnumerator_(devices),
      portExtractor_({.start = std::string(THiDeviceInfo::kAdapterNameStart),
                      .end = std::string(THiDeviceInfo::kAdapterNameEnd),
                      .markers = THIBlockFind::Excluded}),
      hotPlug_(std::move(devices), std::move(listing)),
      liveConnection_(groupBox_.widget()),
      reconnect_(options.reconnect, std::move(adapterBack)),
      status_(groupBox_.widget()) {
  nameElements({{groupBox_, "groupBox_"},
                {portLabel_, "portLabel_"},
                {portField_, "portField_"},
                {connectButton_, "connectButton_"},
                {connectionLamp_, "connectionLamp_"},
                {connectionSwitch_, "connectionSwitch_"},
                {pressHub_, "pressHub_"},
                {connectedHub_, "connectedHub_"},
                {disconnectedHub_, "disconnectedHub_"},
                {enableField_, "enableField_"},
                {disableField_, "disableField_"},
                {discoveryHub_, "discoveryHub_"},
                {deviceEnumerator_, "deviceEnumerator_"},
                {namePicker_, "namePicker_"},
                {portExtractor_, "portExtractor_"},
                {hotPlug_, "hotPlug_"},
                {liveConnection_, "liveConnection_"},
                {failureHub_, "failureHub_"},
                {reconnect_, "reconnect_"},
                {status_, "status_"},
                {openedHub_, "openedHub_"},
                {waitEndHub_, "waitEndHub_"}});

  // Left unlinked by design: the fixed values have no override, the port
  // extractor searches the value it is given and its end event is not used.
  markOptional(enableField_.dataData, disableField_.dataData, portExtractor_.onEndSearch,
               portExtractor_.dataText);

  // Discovery; afterwards adapters plugged in later are proposed the same way.
  connect(edit.in(kDiscoveryIn), discoveryHub_.doEvent);
  connect(discoveryHub_.out(0), deviceEnumerator_.doEnum);
  connect(discoveryHub_.out(1), hotPlug_.doStart);
  connect(deviceEnumerator_.onDevice, namePicker_.doData);
  connect(hotPlug_.onDevice, namePicker_.doData);
  connect(hotPlug_.dataHeld, reconnect_.getHeld);
  connect(hotPlug_.dataField, portField_.getText);
  connect(namePicker_.out(0), portExtractor_.doSearch);  // a class new to the pass
  connect(namePicker_.out(1), portExtractor_.doSearch);  // the device name
  connect(portExtractor_.onSearch, portField_.doText);
  connect(edit.data(kPortTextData), portField_.getText);

  // Connect and disconnect.
  connect(connectButton_.onClick, pressHub_.doEvent);
  connect(pressHub_.out(0), reconnect_.doCancel);
  connect(pressHub_.out(1), connectionSwitch_.doSwitch);
  connect(connectionSwitch_.onSwitch, connectionLamp_.doToggle);
  connect(connectionSwitch_.onOn, connectedHub_.doEvent);
  connect(connectedHub_.out(0), connectButton_.doCaption);
  connect(connectedHub_.out(1), disableField_.doData);
  connect(disableField_.onEventData, portField_.doEnabled);
  connect(connectedHub_.out(2), liveConnection_.doConnect);
  connect(connectedHub_.out(3), edit.out(kConnectOut));
  connect(edit.data(kConnectionData), liveConnection_.getConnection);
  connect(connectionSwitch_.onOff, disconnectedHub_.doEvent);
  connect(disconnectedHub_.out(0), edit.out(kDisconnectOut));
  connect(disconnectedHub_.out(1), connectButton_.doCaption);
  connect(disconnectedHub_.out(2), enableField_.doData);
  connect(enableField_.onEventData, portField_.doEnabled);
  connect(disconnectedHub_.out(3), hotPlug_.doResume);  // its looks pause while held
  connect(connectedHub_.out(4), status_.doConnecting);
  connect(disconnectedHub_.out(4), status_.doDisconnected);

  // The port failed: back to Disconnected, on the GUI thread, if the report
  // is of the live connection; then it goes out to be told to the user.
  connect(edit.in(kPortFailedIn), liveConnection_.doReport);
  connect(liveConnection_.dataState, connectionSwitch_.getState);
  connect(liveConnection_.onLive, failureHub_.doEvent);
  connect(failureHub_.out(0), connectionSwitch_.doReset);

  // Reconnect: a hang-up of an opened port starts the wait; when the adapter
  // is back it toggles the switch as a press would. It hands each failure
  // on to be told, but for the repeats of its own tries.
  connect(failureHub_.out(1), reconnect_.doFailed);
  connect(reconnect_.onTell, edit.out(kFailureOut));
  connect(edit.in(kPortOpenedIn), openedHub_.doEvent);
  connect(openedHub_.out(0), reconnect_.doOpened);
  connect(reconnect_.dataState, connectionSwitch_.getState);
  connect(reconnect_.dataField, portField_.getText);
  connect(reconnect_.dataConnection, liveConnection_.getConnection);
  connect(reconnect_.onConnect, connectionSwitch_.doSwitch);
  connect(reconnect_.onEnd, waitEndHub_.doEvent);
  connect(waitEndHub_.out(0), hotPlug_.doResume);

  // The state in words, for the status line.
  connect(openedHub_.out(1), status_.doOpened);
  connect(reconnect_.onWait, status_.doWaiting);
  connect(edit.in(kSilenceIn), status_.doSilence);
  connect(waitEndHub_.out(1), status_.doDisconnected);
  connect(status_.dataField, portField_.getText);
  connect(status_.dataConnection, liveConnection_.getConnection);
  connect(status_.dataState, connectionSwitch_.getState);
  connect(status_.dataReason, reconnect_.getReason);
  connect(status_.onText, edit.out(kStatusOut));
}

}  // namespace lotrix
