#pragma once
// The stand-in for a periodic multimedia timer: one thread per running
// timer calls the callback on absolute steady_clock deadlines (start +
// k * period), so the period does not drift.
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
  struct Shared;  // what the timer thread uses; kept alive by that thread

  mutable std::mutex mutex_;  // guards the two members below
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace lotrix::platform
