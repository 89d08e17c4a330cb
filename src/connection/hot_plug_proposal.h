#pragma once
// Proposes an adapter plugged in after start-up in the port field, the way
// discovery proposes one at start-up. Part of the connection panel.
//
//   doStart        the discovery pass has just run: the devices present now
//                  are the known ones and the field's text is discovery's
//                  proposal. Starts a look once a period (GUI timer).
//   doResume       the field may be free again (the panel has entered
//                  Disconnected, or a wait to reconnect has ended): the
//                  looks go on, once doStart has come.
//   onDevice       the entries of a pass over the newly plugged devices, in
//                  THiDeviceInfo's form; the panel links it to discovery's
//                  name matching, which puts the port text into the field.
//   dataHeld       non-zero while the field is not free for a proposal (the
//                  panel is Connected, or waits to reconnect).
//   dataField      the port field's text.
//
// A look while held stops the looks until doResume: a held field wakes
// nothing once a second. Otherwise a look lists the devices (a
// directory listing) and, only when the listing changed since the last look,
// builds the device set and compares it with the known devices. Devices new
// since then are proposed when the field is empty or still holds the last
// proposal while the device it was made for has gone; a text the user typed
// is never replaced. The device set becomes the known one either way.
//
// Threads: GUI thread only (construction, doStart, the looks).

#include <QTimer>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/points.h"
#include "platform/device_enumeration.h"

namespace lotrix {

class HotPlugProposal : NonCopyable {
 public:
  static constexpr std::chrono::milliseconds kPeriod{1000};

  HotPlugProposal(platform::DeviceSource devices, platform::DeviceListing listing);

  Input doStart = input<&HotPlugProposal::start>(this, "doStart");
  Input doResume = input<&HotPlugProposal::resume>(this, "doResume");
  Event onDevice{"onDevice"};
  DataPoint dataHeld{"dataHeld"};
  DataPoint dataField{"dataField"};

  // One look, as the timer makes it.
  void look();
  // True while the looks go on.
  bool looking() const { return timer_.isActive(); }

 private:
  void start(TData& data);
  void resume(TData& data);
  std::string fieldText() const;
  // The last of `devices` named for the port text `text`.
  static std::optional<platform::DeviceRecord> deviceProposed(const platform::DeviceList& devices,
                                                              const std::string& text);

  const platform::DeviceSource devices_;
  const platform::DeviceListing listing_;
  QTimer timer_;
  bool started_ = false;
  std::vector<std::string> lastListing_;
  platform::DeviceList known_;
  std::string proposal_;
  std::optional<platform::DeviceRecord> proposedFor_;
};

}  // namespace lotrix
