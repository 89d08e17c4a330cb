#pragma once
// Closing never waits for the display. A close signal asks the window to
// close (CloseSignalWatch), which needs the GUI thread; when that thread is
// stalled (a stopped or frozen X server) the close would wait for as long as
// the display does. So from the first close signal on, the close has
// kPatience to end the process. If it has not by then, or at a second close
// signal, this object's own thread runs the closer: it closes the serial
// port (a write in progress may finish or be cut short; nothing is
// half-written by us) and finishes the run log, with a bounded wait for the
// disk. Then it says so in one line on stderr and ends the process with
// exit code 0.
//
//   in:  the close signals counted by platform::CloseSignals; the closer
//        (setCloser), while there is a network to close
//   out: the port closed, the run log finished, one stderr line and the
//        process's end, when the close stalls
//
// Threads: a watcher thread of its own waits for the signals and acts;
// setCloser may be called from any thread and waits while the watcher
// is closing the port. Destroying the object stops the watching.

#include <chrono>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

#include "core/points.h"
#include "platform/close_signals.h"

namespace lotrix {

class CloseDeadline : NonCopyable {
 public:
  static constexpr std::chrono::milliseconds kPatience{2000};

  // `endProcess` is called with the exit code once the port is closed; the
  // process's immediate end (no exit handlers, nothing more from the stalled
  // threads) unless a test gives another.
  explicit CloseDeadline(const platform::CloseSignals& closeSignals,
                         std::function<void(int)> endProcess = {},
                         std::chrono::milliseconds patience = kPatience);
  ~CloseDeadline();

  // What closes the serial port and finishes the run log without the GUI
  // thread; empty once there is none (the network is being released).
  void setCloser(std::function<void()> closer);

 private:
  void watch(std::stop_token stop);

  const platform::CloseSignals& signals_;
  const std::function<void(int)> endProcess_;
  const std::chrono::milliseconds patience_;
  std::mutex mutex_;  // guards close_ and is held while it runs
  std::function<void()> close_;
  std::jthread watcher_;  // last: stopped before the rest goes
};

}  // namespace lotrix
