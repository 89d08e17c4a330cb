#pragma once
// Waiting in tests: for a condition, with a limit, and how long something took.

#include <chrono>
#include <thread>

namespace lotrix::testing {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline std::chrono::milliseconds since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// Polls `done` every `every` until it holds or `limit` has passed; true when
// it held.
template <typename Predicate>
bool waitFor(Predicate done, std::chrono::milliseconds limit = 5000ms,
             std::chrono::milliseconds every = 1ms) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(every);
  }
  return true;
}

// waitFor for conditions that are costly to check (a process, the windows of
// an X server): every 20 ms.
template <typename Predicate>
bool eventually(Predicate done, std::chrono::milliseconds limit) {
  return waitFor(done, limit, 20ms);
}

}  // namespace lotrix::testing
