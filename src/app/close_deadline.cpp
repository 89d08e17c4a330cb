/*
 * Makes a stalled close end anyway, on a thread that does not depend on the GUI thread. The
 * constructor starts watch, which sleeps until a first signal is counted, grants the patience,
 * then runs the stored closer, writes one line and calls endProcess_. Destruction during either
 * wait ends watch without any of this.
 */
#include "close_deadline.h"

#include <cstdlib>
#include <string>

#include "core/stderr_line.h"
#include "platform/raw_stderr.h"

namespace lotrix {

CloseDeadline::CloseDeadline(const platform::CloseSignals& closeSignals,
                             std::function<void(int)> endProcess,
                             std::chrono::milliseconds patience)
    : signals_(closeSignals),
      endProcess_(endProcess ? std::move(endProcess) : [](int code) { std::_Exit(code); }),
      patience_(patience),
      watcher_([this](std::stop_token stop) { watch(stop); }) {}

CloseDeadline::~CloseDeadline() {
  watcher_.request_stop();
  watcher_.join();
}

void CloseDeadline::setCloser(std::function<void()> closer) {
  std::lock_guard lock(mutex_);
  close_ = std::move(closer);
}

void CloseDeadline::watch(std::stop_token stop) {
  unsigned first = 0;
  while (first == 0) {
    first = signals_.waitBeyond(0, std::chrono::hours(1), stop);
    if (stop.stop_requested()) return;
  }
  // Two signals before the watcher woke are a second signal as well.
  const unsigned now = first > 1 ? first : signals_.waitBeyond(first, patience_, stop);
  if (stop.stop_requested()) return;

  bool closed = false;
  {
    // Held across the call, so once setCloser({}) returns no closer is running and what it uses
    // can be released. The closer itself must not call setCloser, which would lock the same mutex
    // again.
    std::lock_guard lock(mutex_);
    if (close_) {
      close_();
      closed = true;
    }
  }
  const std::string why = now > 1 ? "a second close signal came"
                                      : "the window did not close within " +
                                            std::to_string(patience_.count()) +
                                            " ms (is the display responding?)";
  // Straight to the descriptor: the stalled GUI thread may hold the stdio lock.
  platform::writeRawStderr(
      stderrLine(why + (closed ? "; serial port closed" : "") + ", ending without the display"));
  endProcess_(0);
}

}  // namespace lotrix
