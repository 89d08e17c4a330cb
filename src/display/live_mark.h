#pragma once
// LiveMark: whether the readouts show values of the live connection. From
// the end of a connection until the first record of the next one they keep
// their last texts but are drawn as stale (the disabled-text colour), so a
// value left from a connection that is over never reads as live.
//
//   doOpen    a connection has begun (GUI thread): nothing changes yet.
//   doShut    the connection has ended (GUI thread): onStale fires at once.
//   doRecord  a record was framed (any thread): the first one after doOpen
//             fires onLive on the GUI thread, if that connection is still
//             the live one when the GUI thread gets to it. Later records
//             cost one atomic load each.
//
// onLive reaches the GUI thread through the hand-over of the thread that
// framed the record, before the widget work of that record's fields, so the
// first values of a connection are drawn live.
//
// Threads: doOpen and doShut on the GUI thread, doRecord on any; the events
// fire on the GUI thread.

#include <QObject>
#include <atomic>
#include <cstdint>

#include "core/points.h"

namespace lotrix {

class LiveMark : NonCopyable {
 public:
  LiveMark() = default;

  Input doOpen = input<&LiveMark::open>(this, "doOpen");
  Input doShut = input<&LiveMark::shut>(this, "doShut");
  Input doRecord = input<&LiveMark::record>(this, "doRecord");
  Event onLive{"onLive"};
  Event onStale{"onStale"};

 private:
  void open(TData&);
  void shut(TData&);
  void record(TData&);

  // Changes at every open and shut; odd while a connection is live.
  std::atomic<std::uint32_t> generation_{0};
  // The generation whose first record has been handed to the GUI thread.
  std::atomic<std::uint32_t> announced_{0};
  // The object the hand-overs are bound to (GUI thread).
  QObject context_;
};

}  // namespace lotrix
