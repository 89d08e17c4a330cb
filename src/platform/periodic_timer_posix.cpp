// The periodic timer on POSIX: a thread of its own that sleeps to absolute
// deadlines on steady_clock.

#include "platform/periodic_timer.h"

#include <pthread.h>

#include <condition_variable>

namespace lotrix::platform {

namespace {
using Clock = std::chrono::steady_clock;
}

struct PeriodicTimer::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;  // guarded by mutex
  std::chrono::milliseconds period{};
  std::function<void()> callback;
};

PeriodicTimer::~PeriodicTimer() { kill(); }

bool PeriodicTimer::start(std::chrono::milliseconds period, std::function<void()> callback) {
  if (period <= std::chrono::milliseconds::zero() || !callback) return false;
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) return false;

  auto shared = std::make_shared<Shared>();
  shared->period = period;
  shared->callback = std::move(callback);
  shared_ = shared;
  thread_ = std::thread([shared = std::move(shared)] {
    // Named so that per-thread figures (top -H, /proc/PID/task) tell it from
    // the program's other threads.
    ::pthread_setname_np(::pthread_self(), "lotrix-timer");
    auto deadline = Clock::now() + shared->period;
    std::unique_lock sharedLock(shared->mutex);
    while (true) {
      if (shared->wake.wait_until(sharedLock, deadline, [&] { return shared->stop; })) return;
      sharedLock.unlock();
      shared->callback();
      sharedLock.lock();
      if (shared->stop) return;
      deadline += shared->period;
      const auto now = Clock::now();
      if (deadline < now) deadline += ((now - deadline) / shared->period) * shared->period;
    }
  });
  return true;
}

void PeriodicTimer::kill() {
  std::shared_ptr<Shared> shared;
  std::thread thread;
  {
    std::lock_guard lock(mutex_);
    shared = std::move(shared_);
    thread = std::move(thread_);
  }
  if (!thread.joinable()) return;
  {
    std::lock_guard lock(shared->mutex);
    shared->stop = true;
  }
  shared->wake.notify_all();
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();  // inside the callback: the thread ends when it returns
  } else {
    thread.join();
  }
}

bool PeriodicTimer::running() const {
  std::lock_guard lock(mutex_);
  return thread_.joinable();
}

}  // namespace lotrix::platform
