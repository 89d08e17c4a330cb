#include "link/thread.h"

namespace lotrix {

namespace {
// The worker whose pass runs on this thread, if any.
thread_local const THIThread* currentPass = nullptr;
}  // namespace

THIThread::THIThread(ProcessingChain* chain) : chain_(chain) {}

THIThread::~THIThread() { stopAndJoin(); }

void THIThread::start(TData&) {
  if (currentPass == this) return;  // from inside the pass: it is running
  std::lock_guard control(control_);
  if (thread_.joinable()) {
    if (running()) return;  // restart is off: the pass goes on alone
    thread_.join();         // it has ended
  }
  // The stop request is cleared here rather than by the new pass itself, so
  // that a stop coming right after this start is never lost.
  {
    std::lock_guard lock(mutex_);
    stop_ = false;
  }
  running_.store(true, std::memory_order_release);
  thread_ = std::thread(&THIThread::pass, this);
}

void THIThread::stopAndJoin() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // From inside the pass the request is all: the pass ends by itself, and
  // waiting here for the lock could wait for a join of this very pass.
  if (currentPass == this) return;
  std::lock_guard control(control_);
  if (thread_.joinable()) thread_.join();
}

bool THIThread::stopRequested() {
  std::lock_guard lock(mutex_);
  return stop_;
}

void THIThread::pass() {
  currentPass = this;
  while (true) {
    {
      std::unique_lock lock(mutex_);
      if (wake_.wait_for(lock, kPause, [this] { return stop_; })) break;
    }
    if (chain_) {
      std::lock_guard chain(*chain_);
      if (stopRequested()) break;  // stopped while waiting for the chain
      onExecute.fire();
    } else {
      onExecute.fire();
    }
    if (kRunOnce || stopRequested()) break;
  }
  running_.store(false, std::memory_order_release);
}

}  // namespace lotrix
