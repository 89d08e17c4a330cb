#include "link/mm_timer.h"

namespace lotrix {

namespace {
// The timer whose tick runs on this thread, if any.
thread_local const THIMMTimer* currentTick = nullptr;
}  // namespace

THIMMTimer::THIMMTimer(ProcessingChain* chain, std::int32_t autoStop, IdleTicks idle)
    : chain_(chain), autoStop_(autoStop), idle_(idle), remaining_(autoStop) {}

THIMMTimer::~THIMMTimer() { kill(); }

void THIMMTimer::start(TData&) {
  remaining_.store(autoStop_);
  std::lock_guard lock(mutex_);
  ++wakes_;
  woken_.notify_all();
  if (killed_) return;
  // Does nothing while the timer runs.
  timer_.start(kInterval, [this] { tick(); });
}

void THIMMTimer::stop(TData&) {
  {
    std::lock_guard lock(mutex_);
    ++wakes_;
    ++stopping_;  // also a tick that began after this wake must not rest
    woken_.notify_all();
  }
  timer_.kill();
  {
    std::lock_guard lock(mutex_);
    --stopping_;
  }
  onStop.fire();
}

void THIMMTimer::kill() {
  {
    std::lock_guard lock(mutex_);
    killed_ = true;
    ++wakes_;
    woken_.notify_all();
  }
  timer_.kill();
  // A tick of a timer thread that was stopped from inside its own tick (and
  // so not waited for) may still run; wait for it too, unless this is it.
  std::unique_lock lock(mutex_);
  ticksDone_.wait(lock, [this] { return ticksInProgress_ == (currentTick == this ? 1 : 0); });
}

void THIMMTimer::restSince(std::uint64_t wakes) {
  std::unique_lock lock(mutex_);
  woken_.wait(lock, [&] { return wakes_ != wakes || killed_ || stopping_ > 0; });
}

void THIMMTimer::tick() {
  std::uint64_t wakes;
  {
    std::lock_guard lock(mutex_);
    ++ticksInProgress_;
    wakes = wakes_;
  }
  struct Leave {
    THIMMTimer* timer;
    ~Leave() {
      currentTick = nullptr;
      std::lock_guard lock(timer->mutex_);
      --timer->ticksInProgress_;
      timer->ticksDone_.notify_all();
    }
  } leave{this};
  currentTick = this;

  if (busy_.exchange(true)) return;  // the previous tick is still running
  if (chain_ && !chain_->try_lock()) {  // the worker's pass holds the chain
    busy_.store(false);
    return;
  }

  bool reachedZero = false;
  std::int32_t remaining = remaining_.load();
  while (remaining >= 0 && !remaining_.compare_exchange_weak(remaining, remaining - 1)) {
  }
  if (remaining >= 0) reachedZero = remaining - 1 == 0;

  onTimer.fire();
  if (reachedZero) {
    TData none;
    stop(none);
  }

  if (chain_) chain_->unlock();
  busy_.store(false);
  if (idle_ == IdleTicks::restUntilStart) restSince(wakes);
}

}  // namespace lotrix
