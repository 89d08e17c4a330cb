/*
 * Checks PeriodicTimer against the real clock: its callbacks come on a thread of its own, at
 * deadlines that keep to the period, and end with kill or destruction. The callbacks share atomics
 * or a mutex-guarded vector with the test thread, which waits for a condition or sleeps for a
 * known time and then checks the counts. The bounds are wide because a loaded machine delivers
 * ticks late. Killing and deleting the timer from inside its own callback are covered too.
 */
#include "platform/periodic_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "support/wait.h"

namespace lotrix::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::waitFor;

TEST(PeriodicTimer, FiresRepeatedlyOnItsOwnThread) {
  PeriodicTimer timer;
  std::atomic<int> calls{0};
  std::atomic<bool> onOtherThread{true};
  const auto testThread = std::this_thread::get_id();
  ASSERT_TRUE(timer.start(20ms, [&] {
    if (std::this_thread::get_id() == testThread) onOtherThread = false;
    ++calls;
  }));
  EXPECT_TRUE(timer.running());
  // The refused start must leave the first callback in place, as the count below relies on it.
  EXPECT_FALSE(timer.start(20ms, [] {}));  // already running

  std::this_thread::sleep_for(500ms);  // about 25 periods
  timer.kill();
  EXPECT_FALSE(timer.running());
  // Read after kill has returned, so any later change would be a callback that outlived the kill.
  const int afterKill = calls;
  EXPECT_GE(afterKill, 10);
  EXPECT_LE(afterKill, 30);
  EXPECT_TRUE(onOtherThread);

  std::this_thread::sleep_for(60ms);
  EXPECT_EQ(calls, afterKill);
}

TEST(PeriodicTimer, RejectsAnEmptyCallbackOrPeriod) {
  PeriodicTimer timer;
  EXPECT_FALSE(timer.start(0ms, [] {}));
  EXPECT_FALSE(timer.start(-5ms, [] {}));
  EXPECT_FALSE(timer.start(10ms, nullptr));
  EXPECT_FALSE(timer.running());
}

TEST(PeriodicTimer, DeadlinesDoNotDriftWithTheCallbackTime) {
  PeriodicTimer timer;
  std::atomic<int> calls{0};
  std::atomic<bool> done{false};
  auto start = Clock::now();
  Clock::time_point fortieth;
  ASSERT_TRUE(timer.start(20ms, [&] {
    if (++calls == 40) {
      // Written before `done` is set and read only after `done` is seen, so this plain variable
      // needs no lock.
      fortieth = Clock::now();
      done = true;
    }
    std::this_thread::sleep_for(10ms);  // a relative sleep of 20 ms would add this every period
  }));
  ASSERT_TRUE(waitFor([&] { return done.load(); }));
  timer.kill();
  auto elapsed = fortieth - start;
  EXPECT_GE(elapsed, 795ms);   // never early: 40 * 20 ms
  // The fortieth call comes after 39 callbacks of 10 ms each: 40 * 20 + 39 * 10 = 1190 ms with
  // drift, about 800 ms without.
  EXPECT_LT(elapsed, 1100ms);  // drifting by 10 ms a call would give 1190 ms
}

TEST(PeriodicTimer, AnOverrunSkipsMissedTicksInsteadOfBursting) {
  PeriodicTimer timer;
  std::mutex mutex;
  std::vector<Clock::time_point> times;
  ASSERT_TRUE(timer.start(10ms, [&] {
    std::lock_guard lock(mutex);
    times.push_back(Clock::now());
    if (times.size() == 1) std::this_thread::sleep_for(200ms);  // misses about 20 deadlines
  }));
  // The first call comes at about 10 ms and blocks until about 210 ms, which leaves some 100 ms,
  // or about 10 further ticks.
  std::this_thread::sleep_for(310ms);
  timer.kill();

  std::lock_guard lock(mutex);
  ASSERT_GE(times.size(), 2u);
  auto overrunEnd = times[0] + 200ms;
  int soonAfter = 0;
  // At 10 ms a tick, the 50 ms after the overrun hold about 5 regular calls. The limit of 8 allows
  // some jitter, yet is far below the 20 or so of a burst.
  for (auto t : times) soonAfter += (t >= overrunEnd && t < overrunEnd + 50ms) ? 1 : 0;
  EXPECT_LE(soonAfter, 8);  // a burst would fire the ~20 missed ticks at once
  EXPECT_LE(times.size(), 20u);
}

TEST(PeriodicTimer, KillWaitsForACallbackInProgress) {
  PeriodicTimer timer;
  std::atomic<bool> entered{false};
  std::atomic<bool> finished{false};
  std::atomic<int> calls{0};
  ASSERT_TRUE(timer.start(10ms, [&] {
    // Later ticks leave at once but are still counted, so a count of 1 at the end shows that none
    // followed the kill.
    if (++calls > 1) return;
    entered = true;
    std::this_thread::sleep_for(200ms);
    finished = true;
  }));
  ASSERT_TRUE(waitFor([&] { return entered.load(); }));
  timer.kill();
  EXPECT_TRUE(finished);
  EXPECT_EQ(calls, 1);
}

TEST(PeriodicTimer, KillFromInsideTheCallbackStopsIt) {
  PeriodicTimer timer;
  std::atomic<int> calls{0};
  std::atomic<bool> killed{false};
  ASSERT_TRUE(timer.start(5ms, [&] {
    if (++calls == 3) {
      // Here kill runs on the timer's own thread, so it cannot wait for the callback in progress
      // as it does in the test above: that would be waiting for itself.
      timer.kill();
      killed = !timer.running();
    }
  }));
  ASSERT_TRUE(waitFor([&] { return calls.load() >= 3; }));
  // A second wait is needed because the count reaches 3 before the callback has got as far as
  // setting `killed`.
  ASSERT_TRUE(waitFor([&] { return killed.load(); }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(timer.running());

  // And it starts again afterwards.
  std::atomic<int> later{0};
  ASSERT_TRUE(timer.start(5ms, [&] { ++later; }));
  EXPECT_TRUE(waitFor([&] { return later.load() >= 3; }));
  timer.kill();
  EXPECT_EQ(calls, 3);
}

TEST(PeriodicTimer, RestartsAfterKillAndStopsWhenDestroyed) {
  std::atomic<int> calls{0};
  {
    PeriodicTimer timer;
    ASSERT_TRUE(timer.start(5ms, [&] { ++calls; }));
    ASSERT_TRUE(waitFor([&] { return calls.load() >= 2; }));
    timer.kill();
    timer.kill();  // a second kill does nothing
    const int afterKill = calls;
    ASSERT_TRUE(timer.start(5ms, [&] { ++calls; }));
    ASSERT_TRUE(waitFor([&] { return calls.load() >= afterKill + 2; }));
  }
  // The timer went out of scope while running, without a kill, so its destructor had to stop the
  // callbacks.
  const int afterDestruction = calls;
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(calls, afterDestruction);
}

TEST(PeriodicTimer, DestroyedFromInsideItsOwnCallback) {
  auto* timer = new PeriodicTimer;
  std::atomic<bool> destroyed{false};
  ASSERT_TRUE(timer->start(5ms, [&] {
    delete timer;
    // The callback still uses its captures after the delete, so the running callable has to
    // outlive the timer object.
    destroyed = true;
  }));
  EXPECT_TRUE(waitFor([&] { return destroyed.load(); }));
  std::this_thread::sleep_for(30ms);  // the detached thread ends without touching the timer
}

}  // namespace
}  // namespace lotrix::platform
