#pragma once
// TClassChildGroupBox_2508630, the connection panel: the group "Подключение"
// with the port field, the connect button and the connection lamp. The
// control panel holds it in a THIMultiElement.
//
//   in(0)    kDiscoveryIn    discovery: one pass over the present devices;
//                            the port text of the last "USB Serial Port
//                            (COM…)" name becomes the field's text. The value
//                            is ignored.
//   in(1)    kPortFailedIn   the port failed: a FailureReport
//                            (core/failure_report.h) of a failed open, a
//                            hang-up or a stop write that fell short. May be
//                            fired on any thread and never waits. When the
//                            hand-over runs on the GUI thread, the report
//                            counts only if it belongs to the live connection
//                            (its connection is data(1)'s answer) and the
//                            panel is Connected; then the panel returns to
//                            Disconnected -- the very transition of a press
//                            while Connected, disconnect output and all --
//                            and out(2) fires with the report. Any other
//                            report changes nothing. The hand-over is always
//                            queued, so it never cuts into a transition in
//                            progress.
//   in(2)    kPortOpenedIn   integer: the connection whose port opened (any
//                            thread, never waits); tells a hang-up from a
//                            failed open for the reconnect.
//   in(3)    kSilenceIn      integer: the seconds for which the live
//                            connection has sent no record, 0 when records
//                            come again (GUI thread): for the status text.
//   data(0)  kPortTextData   the port field's text (string); any thread, never
//                            waits.
//   data(1)  kConnectionData the live connection's number (integer): the
//                            count of entries into Connected, from 1; 0 before
//                            the first. GUI thread. The serial port reads it
//                            when it is allowed to open, so that its failure
//                            reports carry it.
//   out(0)   kConnectOut     connect: "Отключить", once on every entry into
//                            Connected, after the port field has been
//                            disabled.
//   out(1)   kDisconnectOut  disconnect: "Подключить", once on every entry
//                            into Disconnected, before the port field is
//                            enabled again.
//   out(2)   kFailureOut     a failure of the live connection: in(1)'s
//                            report, after the panel has returned to
//                            Disconnected, to be told to the user.
//   out(3)   kStatusOut      the connection's state in words, UTF-8, for the
//                            status line ("Нет связи", "Подключено: COM3",
//                            "Ожидание адаптера COM3…"; connection_status.h),
//                            on the GUI thread.
//
// The port field's drop-down lists every serial port present, filled afresh
// each time it opens, as "COM3 — FT232R USB UART (FTDI)"; choosing one puts
// its number in the field. With no port at all the empty field says
// "адаптер не найден" in grey.
//
// Beyond discovery at start-up, an adapter plugged in later is proposed in
// the port field while the panel is Disconnected and the field is empty or
// still holds a proposal for a device that has gone (hot_plug_proposal.h).
// Its looks pause while the field is held (Connected, or waiting to
// reconnect) and go on when the panel enters Disconnected or a wait ends.
//
// With ConnectionOptions::reconnect, after a failure of a connection whose
// port had opened (the adapter was unplugged), the panel connects again by
// itself, as a press would, once the same adapter is back; a press of the
// connect button during the wait ends it (port_reconnect.h). A port that is
// back but cannot be opened is told once and tried again every second
// without a word while the reason stays the same.
//
// A press of the connect button toggles the connection switch. Entering
// Connected: lamp on, caption "Отключить", field disabled, the connection
// counted, out(0). Entering
// Disconnected: lamp off, out(1), caption "Подключить", field enabled, the
// hot-plug looks go on. All
// transitions run on the GUI thread.

#include <cstddef>

#include "connection/connection_status.h"
#include "connection/hot_plug_proposal.h"
#include "connection/port_reconnect.h"
#include "core/do_data.h"
#include "core/hub.h"
#include "core/multi.h"
#include "elements/block_find.h"
#include "elements/mt_multi_data.h"
#include "elements/switch.h"
#include "link/device_info.h"
#include "platform/device_enumeration.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/group_box.h"
#include "ui/label.h"
#include "ui/led.h"

class QObject;
class QWidget;

namespace lotrix {

// Additions beyond the design; the defaults are the designed panel.
struct ConnectionOptions {
  // After an unplug, connect again when the same adapter is back.
  bool reconnect = false;
};

class TClassChildGroupBox_2508630 : public TClassMultiBase {
 public:
  // `parent`: the control panel frame, whose client area holds the box.
  // `devices` for discovery and the hot-plug proposal, `listing` for the
  // proposal's look once a second, `adapterBack` for the reconnect's,
  // `portNames` for the port field's list.
  explicit TClassChildGroupBox_2508630(QWidget* parent,
                                       platform::DeviceSource devices = platform::systemDeviceSource(),
                                       platform::DeviceListing listing = platform::systemDeviceListing(),
                                       ConnectionOptions options = {},
                                       PortReconnect::Probe adapterBack = PortReconnect::systemProbe(),
                                       platform::PortNameSource portNames = platform::systemPortNames());

  // The port field's list entries for `ports`: "COM3 — <name>", choosing
  // which puts "3" in the field; a control character of the name is
  // written as stderr writes it ("\n"), so each entry is one line.
  static std::vector<ComboBoxItem> portListItems(const std::vector<platform::SerialPortName>& ports);

  enum Inputs : std::size_t { kDiscoveryIn, kPortFailedIn, kPortOpenedIn, kSilenceIn, kInputCount };
  enum Outputs : std::size_t { kConnectOut, kDisconnectOut, kFailureOut, kStatusOut, kOutputCount };
  enum DataPoints : std::size_t { kPortTextData, kConnectionData, kDataCount };
  // The points of the table above: the designed ones plus the port-opened
  // and silence inputs, the failure and status outputs and the connection
  // data point.
  static_assert(kInputCount == 4 && kOutputCount == 4 && kDataCount == 2);

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  // The controls, for the control panel's layout and for tests. GUI thread.
  THIGroupBox& groupBox() noexcept { return groupBox_; }
  THILabel& portLabel() noexcept { return portLabel_; }
  THIComboBox& portField() noexcept { return portField_; }
  THIButton& connectButton() noexcept { return connectButton_; }
  THILED& connectionLamp() noexcept { return connectionLamp_; }
  HotPlugProposal& hotPlugProposal() noexcept { return hotPlug_; }
  PortReconnect& reconnect() noexcept { return reconnect_; }

 private:
  // Counts the connections and lets through the failure reports of the
  // live one. doConnect (GUI thread) counts a connection; getConnection
  // answers the count. doReport may be called on any thread and returns at
  // once; later, on the GUI thread, from its event loop (as long as
  // `context`, an object of the GUI thread, still exists), onLive fires with
  // the report if it is of the counted connection and dataState answers 1
  // (Connected). Calls from one thread keep their order.
  class LiveConnection : ::lotrix::NonCopyable {
   public:
    explicit LiveConnection(const QObject* context) : context_(context) {}

    Input doConnect = input<&LiveConnection::count>(this, "doConnect");
    Input doReport = input<&LiveConnection::handOver>(this, "doReport");
    Event onLive{"onLive"};
    DataSource getConnection = source<&LiveConnection::connection>(this, "getConnection");
    DataPoint dataState{"dataState"};

   private:
    void count(TData&) { ++connection_; }
    void connection(TData& out) const { out = TData(connection_); }
    void handOver(TData& data);
    void decide(TData& report);

    const QObject* const context_;
    std::int32_t connection_ = 0;  // GUI thread
  };

  THIGroupBox groupBox_;
  THILabel portLabel_;
  THIComboBox portField_;
  THIButton connectButton_;
  THILED connectionLamp_;
  THISwitch connectionSwitch_;
  // A press: ends a reconnect wait, then toggles the switch.
  THIHub pressHub_{2};
  THIHub connectedHub_{5};
  THIHub disconnectedHub_{5};
  THIDoData enableField_{TData(1)};
  THIDoData disableField_{TData(0)};
  THIHub discoveryHub_{2};
  THiDeviceInfo deviceEnumerator_;
  THIMT_MultiData namePicker_{2};
  THIBlockFind portExtractor_;
  HotPlugProposal hotPlug_;
  LiveConnection liveConnection_;
  // A live failure: back to Disconnected, then to the reconnect, which
  // sends it out to be told and may begin its wait.
  THIHub failureHub_{2};
  PortReconnect reconnect_;
  // The connection's state in words; an opened port is told to the
  // reconnect first, then to it; a wait that ended without a connect frees
  // the field for the hot-plug proposal, then says so.
  ConnectionStatus status_;
  THIHub openedHub_{2};
  THIHub waitEndHub_{2};
};

using ConnectionPanel = TClassChildGroupBox_2508630;

}  // namespace lotrix
