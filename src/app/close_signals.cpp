/*
 * Turns SIGINT and SIGTERM into a call of action_ through a pipe: the handler writes, the notifier
 * on the read end drains and then calls.
 */
#include "close_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace lotrix {
namespace {

std::atomic<int> signalPipeWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

extern "C" void onCloseSignal(int) {
  // The write may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  const int fd = signalPipeWriteEnd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const char byte = 1;
    // A full pipe already holds a pending request; nothing is lost.
    [[maybe_unused]] ssize_t written = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

CloseSignals::CloseSignals() {
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("cannot create the signal pipe");
  }
  // Published before the handlers are installed, so the first signal already finds the pipe.
  signalPipeWriteEnd.store(pipe_[1]);

  struct sigaction action {};
  action.sa_handler = onCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, &previousInt_);
  ::sigaction(SIGTERM, &action, &previousTerm_);
}

CloseSignals::~CloseSignals() {
  notifier_.reset();
  ::sigaction(SIGINT, &previousInt_, nullptr);
  ::sigaction(SIGTERM, &previousTerm_, nullptr);
  signalPipeWriteEnd.store(-1);
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void CloseSignals::onSignal(std::function<void()> action) {
  action_ = std::move(action);
  if (!action_) {
    notifier_.reset();
    return;
  }
  if (!notifier_) {
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
      // Emptied before the action runs: bytes left in the pipe would activate the notifier again,
      // while a signal that comes during the action leaves a new byte and so a new call.
      drain();
      if (action_) action_();
    });
  }
}

void CloseSignals::drain() {
  char buffer[64];
  while (::read(pipe_[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace lotrix
