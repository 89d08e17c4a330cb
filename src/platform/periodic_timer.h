#pragma once
// A periodic timer: the callback runs on a thread of the timer's, on the grid
// start + k * period, so the period does not drift. On Windows it is the
// multimedia timer (timeSetEvent, 1 ms resolution, periodic, a callback
// function), whose callbacks run on the system's timer thread; on POSIX a
// thread per running timer sleeps to absolute steady_clock deadlines
// (periodic_timer_<system>.cpp).
//
// A callback that overruns does not cause a burst: if deadlines passed while
// it ran, the latest of them fires once at once and the earlier ones are
// skipped; then the grid goes on.
//
// kill() stops the timer and waits for a callback in progress. Called from
// inside the callback it stops the timer without waiting; the thread ends
// when the callback returns. The destructor kills. The callback must not
// throw.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/non_copyable.h"

namespace lotrix::platform {

class PeriodicTimer : NonCopyable {
 public:
  PeriodicTimer() = default;
  ~PeriodicTimer();

  // The first call comes one period after the start. False, with nothing
  // changed, when already running, or when period is not positive or the
  // callback is empty.
  bool start(std::chrono::milliseconds period, std::function<void()> callback);
  void kill();
  bool running() const;

 private:
  struct Shared;  // what the timer's callbacks use; kept alive by them

  mutable std::mutex mutex_;  // guards the two members below
  std::shared_ptr<Shared> shared_;
  std::thread thread_;  // POSIX: the timer's thread
};

}  // namespace lotrix::platform
