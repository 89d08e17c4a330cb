#pragma once
// TClassChildGroupBox_2508630, the connection panel: the group "Подключение"
// with the port field, the connect button and the connection lamp. The
// control panel holds it in a THIMultiElement.
//
//   in(0)    kDiscoveryIn    discovery: one pass over the present devices;
//                            the port text of the last "USB Serial Port
//                            (COM…)" name becomes the field's text. The value
//                            is ignored.
//   in(1)    kPortFailedIn   the port failed (it could not be opened, or the
//                            line hung up): may be fired on any thread and
//                            never waits. The panel returns to Disconnected on
//                            the GUI thread -- the very transition of a press
//                            while Connected, disconnect output and all --
//                            when the hand-over runs and only if the panel is
//                            Connected then. The hand-over is always queued,
//                            so it never cuts into a transition in progress.
//   data(0)  kPortTextData   the port field's text (string); any thread, never
//                            waits.
//   out(0)   kConnectOut     connect: "Отключить", once on every entry into
//                            Connected, after the port field has been
//                            disabled.
//   out(1)   kDisconnectOut  disconnect: "Подключить", once on every entry
//                            into Disconnected, before the port field is
//                            enabled again.
//
// Beyond discovery at start-up, an adapter plugged in later is proposed in
// the port field while the panel is Disconnected and the field is empty or
// still holds a proposal for a device that has gone (hot_plug_proposal.h).
//
// A press of the connect button toggles the connection switch. Entering
// Connected: lamp on, caption "Отключить", field disabled, out(0). Entering
// Disconnected: lamp off, out(1), caption "Подключить", field enabled. All
// transitions run on the GUI thread.

#include <cstddef>

#include "core/do_data.h"
#include "core/hub.h"
#include "core/multi.h"
#include "elements/block_find.h"
#include "elements/mt_multi_data.h"
#include "elements/switch.h"
#include "link/device_info.h"
#include "link/hot_plug_proposal.h"
#include "platform/device_enumeration.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/group_box.h"
#include "ui/label.h"
#include "ui/led.h"

class QObject;
class QWidget;

namespace lotrix {

class TClassChildGroupBox_2508630 : public TClassMultiBase {
 public:
  // `parent`: the control panel frame, whose client area holds the box.
  // `devices` for discovery and the hot-plug proposal, `listing` for the
  // proposal's look once a second.
  explicit TClassChildGroupBox_2508630(QWidget* parent,
                                       platform::DeviceSource devices = platform::systemDeviceSource(),
                                       platform::DeviceListing listing = platform::systemDeviceListing());

  // The points of the table above, in its order; each count closes its list.
  enum Inputs : std::size_t { kDiscoveryIn, kPortFailedIn, kInputCount };
  enum Outputs : std::size_t { kConnectOut, kDisconnectOut, kOutputCount };
  enum DataPoints : std::size_t { kPortTextData, kDataCount };
  static_assert(kInputCount == 2 && kOutputCount == 2 && kDataCount == 1,
                "the shape of the design table");

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  // The controls, for the control panel's layout and for tests. GUI thread.
  THIGroupBox& groupBox() noexcept { return groupBox_; }
  THILabel& portLabel() noexcept { return portLabel_; }
  THIComboBox& portField() noexcept { return portField_; }
  THIButton& connectButton() noexcept { return connectButton_; }
  THILED& connectionLamp() noexcept { return connectionLamp_; }
  HotPlugProposal& hotPlugProposal() noexcept { return hotPlug_; }

 private:
  // Hands an event over to the GUI thread: doEvent may be called on any
  // thread and returns at once; onEvent fires later on the GUI thread, from
  // its event loop, with a copy of the value, as long as `context` (an object
  // of the GUI thread) still exists. Calls from one thread keep their order.
  class GuiHandOver : ::lotrix::NonCopyable {
   public:
    explicit GuiHandOver(const QObject* context) : context_(context) {}

    Input doEvent = input<&GuiHandOver::handOver>(this);
    Event onEvent;

   private:
    void handOver(TData& data);

    const QObject* const context_;
  };

  THIGroupBox groupBox_;
  THILabel portLabel_;
  THIComboBox portField_;
  THIButton connectButton_;
  THILED connectionLamp_;
  THISwitch connectionSwitch_;
  THIHub connectedHub_{3};
  THIHub disconnectedHub_{3};
  THIDoData enableField_{TData(1)};
  THIDoData disableField_{TData(0)};
  THIHub discoveryHub_{2};
  THiDeviceInfo deviceEnumerator_;
  THIMT_MultiData namePicker_{2};
  THIBlockFind portExtractor_;
  HotPlugProposal hotPlug_;
  GuiHandOver failureHandOver_;
};

using ConnectionPanel = TClassChildGroupBox_2508630;

}  // namespace lotrix
