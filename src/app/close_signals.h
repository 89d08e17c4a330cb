#pragma once
// SIGINT and SIGTERM as a request to close: the signal handler only writes a
// byte to a pipe, and the event loop runs the close action when it sees it.
// One instance at a time; it puts the previous handlers back when it ends.

#include <QSocketNotifier>
#include <csignal>
#include <functional>
#include <memory>

#include "core/points.h"

namespace lotrix {

class CloseSignals : NonCopyable {
 public:
  // Installs the handlers at once, so a signal that comes while the program
  // is still starting is kept until the event loop runs.
  CloseSignals();
  ~CloseSignals();

  // Runs `action` on the application's thread, from its event loop, after a
  // signal (once for signals that came close together). An empty action
  // stops the watching. Needs the application object.
  void onSignal(std::function<void()> action);

 private:
  void drain();

  int pipe_[2] = {-1, -1};
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
  std::function<void()> action_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace lotrix
