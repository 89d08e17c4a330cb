#pragma once
// Connects again by itself after a hang-up, as soon as the same adapter is
// back (lotrix --reconnect). Part of the connection panel; a disabled one
// never waits, so without the option nothing reconnects.
//
//   doOpened        integer: the connection whose port opened. Any thread,
//                   never waits.
//   doFailed        a FailureReport of the live connection, fired after the
//                   panel has returned to Disconnected. onTell fires with it
//                   first, unless it repeats what the wait has told (below).
//                   A report of a
//                   connection whose port had opened (the line hung up, or a
//                   stop write fell short) starts the wait; so does a failed
//                   open of a connection this element made (the adapter is
//                   back but could not be opened yet: the wait goes on). A
//                   user's connection whose port never opened starts nothing.
//   onTell          a failure to be told to the user (the box, stderr).
//   doCancel        a press of the connect button by the user: ends the wait.
//   onWait          a wait began, or went on after a failed open: the port
//                   field's text it waits for.
//   onEnd           the wait ended with the panel still Disconnected (the
//                   field's text changed): the field is free again.
//   onConnect       presses connect on the user's behalf: linked to the
//                   connection switch's toggle, fired only while
//                   Disconnected, so the connect runs as for a press (fresh
//                   pending text, a new connection).
//   dataState       the connection switch's state (1: Connected).
//   dataField       the port field's text: the number to wait for.
//   dataConnection  the live connection's number.
//   getHeld         1 while Connected or waiting, else 0: the field is not
//                   free for a hot-plug proposal.
//   getReason       why the port, back, did not open at the last try
//                   (Russian, UTF-8); empty when it has not been tried.
//
// The wait is for the port number the field held when it began; a number
// belongs to one adapter for the whole run, so it is the same adapter. Once
// a period (GUI timer; nothing runs in between) it ends if the panel has
// left Disconnected or the field's text has changed (the user chose another
// port), else it asks the probe whether the port's adapter is back and, if
// so, presses connect. Its beginning and the first connect are told in one
// line each on stderr. A port that is back but cannot be opened (held by
// another program, not a serial port) is told once: its failure goes out
// to onTell, and the tries after it, once a period, say nothing while they
// fail for the same reason; a new reason is told again.
//
// Threads: GUI thread, except doOpened.

#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "core/points.h"

namespace lotrix {

class PortReconnect : NonCopyable {
 public:
  // Whether the adapter behind a COM number is back.
  using Probe = std::function<bool(std::int32_t port)>;

  static constexpr std::chrono::milliseconds kPeriod{1000};

  // The system's port table: the device is there and may be opened.
  static Probe systemProbe();

  PortReconnect(bool enabled, Probe probe);

  Input doOpened = input<&PortReconnect::opened>(this, "doOpened");
  Input doFailed = input<&PortReconnect::failed>(this, "doFailed");
  Input doCancel = input<&PortReconnect::cancel>(this, "doCancel");
  Event onWait{"onWait"};
  Event onEnd{"onEnd"};
  Event onConnect{"onConnect"};
  Event onTell{"onTell"};
  DataPoint dataState{"dataState"};
  DataPoint dataField{"dataField"};
  DataPoint dataConnection{"dataConnection"};
  DataSource getHeld = source<&PortReconnect::held>(this, "getHeld");
  DataSource getReason = source<&PortReconnect::reason>(this, "getReason");

  bool waiting() const { return timer_.isActive(); }
  // One look of the wait, as the timer makes it.
  void look();

 private:
  void opened(TData& data) { opened_.store(data.toInt()); }
  void failed(TData& data);
  void cancel(TData&);
  void forget();  // a new wait tells everything afresh
  void held(TData& out) const;
  void reason(TData& out) const { out = TData(reason_); }
  std::int32_t readInt(const DataPoint& point) const;
  std::string fieldText() const;

  const bool enabled_;
  const Probe probe_;
  QTimer timer_;
  std::atomic<std::int32_t> opened_{0};  // the connection whose port opened last
  std::int32_t made_ = 0;                // the connection this element made last
  std::string port_;                     // the field's text the wait is for
  bool tried_ = false;                   // the wait has connected once already
  std::string told_;                     // the failed open told last (its line)
  std::string reason_;                   // and why, in Russian
};

}  // namespace lotrix
