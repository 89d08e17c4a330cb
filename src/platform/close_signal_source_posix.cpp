// SIGINT, SIGTERM and SIGHUP (the terminal closed): the handler counts the signal and writes a byte to a
// pipe; next() polls the pipe together with a second one that wake() writes.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>
#include <stdexcept>

#include "close_signal_source.h"

namespace lotrix::platform {
namespace {

constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP};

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
  struct sigaction previous[std::size(kCloseSignals)] {};
};

CloseSignalSource::CloseSignalSource() : state_(std::make_unique<State>()) {
  signalsCaught.store(0);
  signalPipeWriteEnd.store(state_->signal.ends[1]);

  struct sigaction action {};
  action.sa_handler = onCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kCloseSignals); ++i) {
    ::sigaction(kCloseSignals[i], nullptr, &state_->previous[i]);
    // Started under nohup: the hang-up stays ignored, as asked.
    if (kCloseSignals[i] == SIGHUP && state_->previous[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kCloseSignals[i], &action, nullptr);
  }
}

CloseSignalSource::~CloseSignalSource() {
  for (std::size_t i = 0; i < std::size(kCloseSignals); ++i) {
    ::sigaction(kCloseSignals[i], &state_->previous[i], nullptr);
  }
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
