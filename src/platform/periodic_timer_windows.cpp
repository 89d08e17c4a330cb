// The periodic timer on Windows: the multimedia timer, timeSetEvent with
// the period as delay, 1 ms resolution, TIME_PERIODIC | TIME_CALLBACK_FUNCTION.
//
// The system's timer thread calls back with a number, not a pointer: a
// callback that the system delivers after kill() finds no timer under its
// number and returns. Each call is placed on the grid start + k * period
// (the nearest k): a call for a k that has already fired is skipped, so the
// system's catch-up calls after an overrun fire once, not in a burst.

#include <windows.h>
#include <mmsystem.h>

#include <condition_variable>
#include <cstdint>
#include <map>

#include "platform/periodic_timer.h"

namespace lotrix::platform {

namespace {

using Clock = std::chrono::steady_clock;

struct TimerState {
  std::chrono::milliseconds period{};
  std::function<void()> callback;
  Clock::time_point start;
  UINT id = 0;
  std::mutex mutex;  // guards the members below
  std::condition_variable idle;
  bool stop = false;
  int calls = 0;  // callbacks in progress (0 or 1: the system serialises them)
  DWORD callingThread = 0;
  long long lastSlot = 0;
};

// The running timers by number, for the system's callbacks.
std::mutex registryMutex;
std::map<std::uintptr_t, std::shared_ptr<TimerState>> registry;
std::uintptr_t lastNumber = 0;

// The system's timer thread; dwUser is the timer's number in the registry.
void CALLBACK tick(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR) {
  std::shared_ptr<TimerState> shared;
  {
    std::lock_guard lock(registryMutex);
    auto it = registry.find(static_cast<std::uintptr_t>(dwUser));
    if (it == registry.end()) return;
    shared = it->second;
  }
  const auto sinceStart = Clock::now() - shared->start;
  const long long slot = (sinceStart + shared->period / 2) / shared->period;
  {
    std::lock_guard lock(shared->mutex);
    if (shared->stop || slot <= shared->lastSlot) return;
    shared->lastSlot = slot;
    ++shared->calls;
    shared->callingThread = GetCurrentThreadId();
  }
  shared->callback();
  {
    std::lock_guard lock(shared->mutex);
    --shared->calls;
    shared->callingThread = 0;
  }
  shared->idle.notify_all();
}

}  // namespace

struct PeriodicTimer::Shared {
  std::shared_ptr<TimerState> state;
  std::uintptr_t number = 0;
};

PeriodicTimer::~PeriodicTimer() { kill(); }

bool PeriodicTimer::start(std::chrono::milliseconds period, std::function<void()> callback) {
  if (period <= std::chrono::milliseconds::zero() || !callback) return false;
  std::lock_guard lock(mutex_);
  if (shared_) return false;

  auto state = std::make_shared<TimerState>();
  state->period = period;
  state->callback = std::move(callback);
  std::uintptr_t number;
  {
    std::lock_guard registryLock(registryMutex);
    number = ++lastNumber;
    registry.emplace(number, state);
  }
  state->start = Clock::now();
  const UINT id = timeSetEvent(static_cast<UINT>(period.count()), 1, &tick, number,
                               TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
  if (id == 0) {
    std::lock_guard registryLock(registryMutex);
    registry.erase(number);
    return false;
  }
  state->id = id;
  shared_ = std::make_shared<Shared>(Shared{std::move(state), number});
  return true;
}

void PeriodicTimer::kill() {
  std::shared_ptr<Shared> shared;
  {
    std::lock_guard lock(mutex_);
    shared = std::move(shared_);
  }
  if (!shared) return;
  TimerState& state = *shared->state;
  timeKillEvent(state.id);
  {
    std::lock_guard registryLock(registryMutex);
    registry.erase(shared->number);
  }
  std::unique_lock lock(state.mutex);
  state.stop = true;
  // Inside the callback: the timer is stopped; the call in progress ends
  // when it returns.
  if (state.callingThread == GetCurrentThreadId()) return;
  state.idle.wait(lock, [&] { return state.calls == 0; });
}

bool PeriodicTimer::running() const {
  std::lock_guard lock(mutex_);
  return shared_ != nullptr;
}

}  // namespace lotrix::platform
