// SIGINT and SIGTERM: the handler counts the signal and writes a byte to a
// pipe; next() polls the pipe together with a second one that wake() writes.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "close_signal_source.h"

namespace lotrix::platform {
namespace {

std::atomic<int> signalPipeWriteEnd{-1};
std::atomic<unsigned> signalsCaught{0};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");
static_assert(std::atomic<unsigned>::is_always_lock_free, "used from a signal handler");

extern "C" void onCloseSignal(int) {
  const int savedErrno = errno;
  signalsCaught.fetch_add(1, std::memory_order_relaxed);
  const int fd = signalPipeWriteEnd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const char byte = 1;
    // A full pipe already holds a pending wake-up; the count is kept above.
    [[maybe_unused]] ssize_t written = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

struct Pipe {
  Pipe() {
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
      throw std::runtime_error("cannot create the signal pipe");
    }
  }
  ~Pipe() {
    ::close(ends[0]);
    ::close(ends[1]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  void drain() const {
    char buffer[64];
    while (::read(ends[0], buffer, sizeof buffer) > 0) {
    }
  }

  int ends[2] = {-1, -1};
};

}  // namespace

struct CloseSignalSource::State {
  Pipe signal;
  Pipe wake;
  struct sigaction previousInt {};
  struct sigaction previousTerm {};
};

CloseSignalSource::CloseSignalSource() : state_(std::make_unique<State>()) {
  signalsCaught.store(0);
  signalPipeWriteEnd.store(state_->signal.ends[1]);

  struct sigaction action {};
  action.sa_handler = onCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, &state_->previousInt);
  ::sigaction(SIGTERM, &action, &state_->previousTerm);
}

CloseSignalSource::~CloseSignalSource() {
  ::sigaction(SIGINT, &state_->previousInt, nullptr);
  ::sigaction(SIGTERM, &state_->previousTerm, nullptr);
  signalPipeWriteEnd.store(-1);
}

unsigned CloseSignalSource::next() {
  pollfd fds[2] = {{state_->signal.ends[0], POLLIN, 0}, {state_->wake.ends[0], POLLIN, 0}};
  while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
  }
  state_->signal.drain();
  state_->wake.drain();
  return signalsCaught.load();
}

void CloseSignalSource::wake() {
  const char byte = 1;
  [[maybe_unused]] ssize_t written = ::write(state_->wake.ends[1], &byte, 1);
}

}  // namespace lotrix::platform
