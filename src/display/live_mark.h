#pragma once
// LiveMark: whether the readouts show values of the live connection. From
// the end of a connection until the first record of the next one they keep
// their last texts but are drawn as stale (the disabled-text colour), so a
// value left from a connection that is over never reads as live. So are
// they while a live connection is silent: no record for `silence` (3 s;
// the controller sends several a second) since the last one or the open.
//
//   doOpen    a connection has begun (GUI thread): nothing changes yet; the
//             silence is counted from here.
//   doShut    the connection has ended (GUI thread): onStale fires at once.
//   doRecord  a record was framed (any thread): on the GUI thread, if that
//             connection is still the live one when the GUI thread gets to
//             it, the first one after doOpen or after a silence fires
//             onLive (and onSilence with 0 after a silence), and each one
//             starts the silence afresh. A record costs one atomic load
//             while the hand-over of an earlier one still waits.
//   onSilence integer, GUI thread: the whole seconds since the last record
//             (or the open), once the silence began and then every second;
//             0 when a record ends it. onStale fires as it begins.
//
// onLive reaches the GUI thread through the hand-over of the thread that
// framed the record, before the widget work of that record's fields, so the
// first values of a connection are drawn live.
//
// Threads: doOpen and doShut on the GUI thread, doRecord on any; the events
// fire on the GUI thread.

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "core/points.h"

namespace lotrix {

class LiveMark : NonCopyable {
 public:
  static constexpr std::chrono::milliseconds kSilence{3000};

  explicit LiveMark(std::chrono::milliseconds silence = kSilence);

  Input doOpen = input<&LiveMark::open>(this, "doOpen");
  Input doShut = input<&LiveMark::shut>(this, "doShut");
  Input doRecord = input<&LiveMark::record>(this, "doRecord");
  Event onLive{"onLive"};
  Event onStale{"onStale"};
  Event onSilence{"onSilence"};

 private:
  using Clock = std::chrono::steady_clock;

  void open(TData&);
  void shut(TData&);
  void record(TData&);
  void heard();          // GUI thread: a record of the live connection
  void silenceTicked();  // GUI thread: the timer ran out

  const std::chrono::milliseconds silence_;
  // Changes at every open and shut; odd while a connection is live.
  std::atomic<std::uint32_t> generation_{0};
  // The generation whose record waits for the GUI thread; 0 for none.
  std::atomic<std::uint32_t> pending_{0};
  // GUI thread: whether onLive was the last of onLive and onStale, the
  // seconds of silence last told (0: none), and when the last record (or
  // the open) came.
  bool live_ = false;
  std::int32_t silentFor_ = 0;
  Clock::time_point heardAt_;
  QTimer timer_;
  // The object the hand-overs are bound to (GUI thread).
  QObject context_;
};

}  // namespace lotrix
