/*
 * Carries a signal count from a waiting thread to the GUI thread, where deliver compares it with
 * handled_ and runs the action at most once per new count.
 */
#include "close_signal_watch.h"

#include <chrono>

#include "ui/gui_thread.h"

namespace lotrix {

CloseSignalWatch::CloseSignalWatch(const platform::CloseSignals& closeSignals)
    : signals_(closeSignals), watcher_([this](std::stop_token stop) { watch(stop); }) {}

CloseSignalWatch::~CloseSignalWatch() {
  watcher_.request_stop();
  watcher_.join();
}

void CloseSignalWatch::onSignal(std::function<void()> action) {
  action_ = std::move(action);
  if (!action_ || signals_.received() <= handled_) return;
  // Queued even here: the action runs from the event loop, never inside this call.
  QMetaObject::invokeMethod(&receiver_, [this] { deliver(); }, Qt::QueuedConnection);
}

void CloseSignalWatch::watch(std::stop_token stop) {
  unsigned seen = 0;
  while (!stop.stop_requested()) {
    const unsigned now = signals_.waitBeyond(seen, std::chrono::hours(1), stop);
    if (now == seen) continue;
    seen = now;
    if (!posted_.exchange(true)) runOnGui(&receiver_, [this] { deliver(); });
  }
}

void CloseSignalWatch::deliver() {
  // Cleared before the count is read: a signal that comes after the read finds posted_ false and
  // posts another delivery, so it is not lost.
  posted_.store(false);
  const unsigned received = signals_.received();
  if (!action_ || received <= handled_) return;
  handled_ = received;
  action_();
}

}  // namespace lotrix
