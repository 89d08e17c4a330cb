#pragma once
// Close signals as an action on the application's event loop.
//
//   in:  the close signals counted by platform::CloseSignals
//   out: onSignal's action, run from the event loop, once for signals that
//        came close together
//
// Threads: a watcher thread of its own waits for the signals and hands them
// to the GUI thread (runOnGui), where the action runs. Create it on the GUI
// thread after the application object, destroy it before.

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

#include "core/points.h"
#include "platform/close_signals.h"

namespace lotrix {

class CloseSignalWatch : NonCopyable {
 public:
  explicit CloseSignalWatch(const platform::CloseSignals& closeSignals);
  ~CloseSignalWatch();

  // Runs `action` after a signal, also after one that came before this call
  // and was not handled yet. An empty action stops the watching; signals
  // that come meanwhile wait for the next action.
  void onSignal(std::function<void()> action);

 private:
  void watch(std::stop_token stop);
  void deliver();

  const platform::CloseSignals& signals_;
  QObject receiver_;  // lives on the application's thread; drops what is posted when it goes
  std::function<void()> action_;  // application thread only
  unsigned handled_ = 0;          // application thread only
  std::atomic<bool> posted_{false};
  std::jthread watcher_;  // last: stopped before the rest goes
};

}  // namespace lotrix
