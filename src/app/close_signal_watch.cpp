#include "close_signal_watch.h"

#include <chrono>

namespace lotrix {

CloseSignalWatch::CloseSignalWatch(const platform::CloseSignals& closeSignals)
    : signals_(closeSignals), watcher_([this](std::stop_token stop) { watch(stop); }) {}

CloseSignalWatch::~CloseSignalWatch() {
  watcher_.request_stop();
  watcher_.join();
}

void CloseSignalWatch::onSignal(std::function<void()> action) {
  action_ = std::move(action);
  if (action_ && signals_.received() > handled_) post();
}

void CloseSignalWatch::watch(std::stop_token stop) {
  unsigned seen = 0;
  while (!stop.stop_requested()) {
    const unsigned now = signals_.waitBeyond(seen, std::chrono::hours(1), stop);
    if (now == seen) continue;
    seen = now;
    post();
  }
}

void CloseSignalWatch::post() {
  if (posted_.exchange(true)) return;
  QMetaObject::invokeMethod(&receiver_, [this] { deliver(); }, Qt::QueuedConnection);
}

void CloseSignalWatch::deliver() {
  posted_.store(false);
  if (!action_) return;
  handled_ = signals_.received();
  action_();
}

}  // namespace lotrix
