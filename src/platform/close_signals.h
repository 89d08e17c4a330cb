#pragma once
// The operating system's requests to close (SIGINT, SIGTERM and SIGHUP on POSIX),
// counted and made visible to ordinary threads.
//
//   in:  close signals from the operating system, from the moment of
//        construction (kept until someone waits for them)
//   out: received(), and waits that end when more signals have come
//
// Threads: the signal handler only records the signal and wakes the watcher
// thread that this object owns; that thread wakes the waiters. Any thread may
// call received() and waitBeyond(). One instance at a time; the destructor
// puts the previous handling back.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "core/non_copyable.h"

namespace lotrix::platform {

class CloseSignalSource;

class CloseSignals : NonCopyable {
 public:
  CloseSignals();
  ~CloseSignals();

  // The close signals that came since construction.
  unsigned received() const;

  // Blocks until more than `seen` signals have come, `timeout` has passed or
  // `stop` is requested; returns received() then.
  unsigned waitBeyond(unsigned seen, std::chrono::milliseconds timeout,
                      std::stop_token stop = {}) const;

 private:
  void watch(std::stop_token stop);

  std::unique_ptr<CloseSignalSource> source_;
  mutable std::mutex mutex_;  // guards received_
  mutable std::condition_variable_any changed_;
  unsigned received_ = 0;
  std::jthread watcher_;  // last: stopped before the rest goes
};

}  // namespace lotrix::platform
