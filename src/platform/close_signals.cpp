/*
 * Turns the counts that a signal source hands out into a number that threads can read or wait on.
 * The watcher thread copies a changed count into received_ under the mutex, then wakes the
 * waiters.
 */
#include "close_signals.h"

#include "close_signal_source.h"

namespace lotrix::platform {

CloseSignals::CloseSignals()
    : source_(std::make_unique<CloseSignalSource>()),
      watcher_([this](std::stop_token stop) { watch(stop); }) {}

CloseSignals::~CloseSignals() {
  // Stop is requested before the wake, so that watch() finds it set once next() returns.
  watcher_.request_stop();
  source_->wake();
  watcher_.join();
}

unsigned CloseSignals::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

unsigned CloseSignals::waitBeyond(unsigned seen, std::chrono::milliseconds timeout,
                                  std::stop_token stop) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, stop, timeout, [&] { return received_ > seen; });
  return received_;
}

void CloseSignals::watch(std::stop_token stop) {
  while (!stop.stop_requested()) {
    const unsigned count = source_->next();
    {
      std::lock_guard lock(mutex_);
      if (count == received_) continue;
      received_ = count;
    }
    changed_.notify_all();
  }
}

}  // namespace lotrix::platform
