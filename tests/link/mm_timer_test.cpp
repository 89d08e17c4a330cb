#include "link/mm_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "link/link_probes.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using namespace lotrix::testing;  // the test support and its Clock

// Counts ticks and stop events, and how many ticks ran at the same time.
class TickProbe : NonCopyable {
 public:
  Input doTick = input<&TickProbe::tick>(this);
  Input doStopped = input<&TickProbe::stopped>(this);
  std::atomic<int> ticks{0};
  std::atomic<int> stops{0};
  std::atomic<int> inside{0};
  std::atomic<int> mostInside{0};
  std::function<void(int tick)> during;  // runs inside the tick

 private:
  void tick(TData&) {
    const int now = ++inside;
    if (now > mostInside) mostInside = now;
    const int n = ++ticks;
    if (during) during(n);
    --inside;
  }
  void stopped(TData&) { ++stops; }
};

class TimerTest : public testing::DeliveryOn {
 protected:
  void link(THIMMTimer& timer) {
    connect(timer.onTimer, probe.doTick);
    connect(timer.onStop, probe.doStopped);
  }
  TickProbe probe;
};

TEST_F(TimerTest, StartsOnlyWhenToldAndFurtherStartsLeaveThePeriodUndisturbed) {
  THIMMTimer timer;
  link(timer);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(probe.ticks, 0);  // not enabled at creation
  EXPECT_FALSE(timer.running());

  call(timer.doStart);
  EXPECT_TRUE(timer.running());
  // A start every 2 ms: were the timer restarted by each, its first tick,
  // one period after the start, would never come.
  const auto start = Clock::now();
  while (Clock::now() - start < 500ms) {
    call(timer.doStart);
    std::this_thread::sleep_for(2ms);
  }
  call(timer.doStop);
  const int ticks = probe.ticks;
  EXPECT_GE(ticks, 20);  // about 50 at 10 ms
  EXPECT_LE(ticks, 60);  // and not a second timer beside the first
  EXPECT_EQ(probe.stops, 1);
}

TEST_F(TimerTest, StopKillsTheTimerAndFiresTheStopEventEvenWhenNotRunning) {
  THIMMTimer timer;
  link(timer);
  call(timer.doStop);
  EXPECT_EQ(probe.stops, 1);

  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return probe.ticks >= 3; }));
  call(timer.doStop);
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(probe.stops, 2);
  const int ticks = probe.ticks;
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(probe.ticks, ticks);

  call(timer.doStart);  // a stopped timer starts again
  EXPECT_TRUE(waitFor([&] { return probe.ticks > ticks; }));
}

TEST_F(TimerTest, KillAndDestructionDoNotFireTheStopEventAndLaterStartsAreIgnored) {
  {
    THIMMTimer timer;
    link(timer);
    call(timer.doStart);
    ASSERT_TRUE(waitFor([&] { return probe.ticks >= 2; }));
  }
  EXPECT_EQ(probe.stops, 0);

  THIMMTimer killed;
  TickProbe other;
  connect(killed.onTimer, other.doTick);
  connect(killed.onStop, other.doStopped);
  call(killed.doStart);
  ASSERT_TRUE(waitFor([&] { return other.ticks >= 1; }));
  killed.kill();
  EXPECT_FALSE(killed.running());
  call(killed.doStart);
  EXPECT_FALSE(killed.running());
  const int ticks = other.ticks;
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(other.ticks, ticks);
  EXPECT_EQ(other.stops, 0);
}

TEST_F(TimerTest, WithAnAutoStopCountItStopsAfterThatManyTicksCountedFromTheLatestStart) {
  THIMMTimer timer(nullptr, 3);
  link(timer);
  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return probe.stops == 1; }));
  EXPECT_EQ(probe.ticks, 3);
  EXPECT_FALSE(timer.running());

  // A start after two ticks reloads the count: five ticks in all.
  probe.during = [&](int n) {
    if (n == 5) call(timer.doStart);
  };
  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return probe.stops == 2; }));
  EXPECT_EQ(probe.ticks, 3 + 2 + 3);
}

TEST_F(TimerTest, ATickThatComesWhileThePreviousOneRunsIsLost) {
  THIMMTimer timer;
  link(timer);
  // The first tick restarts the timer from inside (a new timer thread) and
  // then takes 150 ms: the new thread's ticks meanwhile find it busy.
  std::atomic<int> ticksWhileBusy{-1};
  probe.during = [&](int n) {
    if (n != 1) return;
    call(timer.doStop);
    call(timer.doStart);
    std::this_thread::sleep_for(150ms);
    ticksWhileBusy = probe.ticks.load();
  };
  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return probe.ticks >= 4; }));
  call(timer.doStop);
  EXPECT_EQ(ticksWhileBusy, 1);
  EXPECT_EQ(probe.mostInside, 1);
}

TEST_F(TimerTest, ATickThatFindsTheChainBusyReturnsAtOnce) {
  ProcessingChain chain;
  THIMMTimer timer(&chain);
  link(timer);
  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return probe.ticks >= 1; }));

  chain.lock();  // as the worker's pass holds it
  std::this_thread::sleep_for(20ms);
  const int ticks = probe.ticks;
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(probe.ticks, ticks);
  // No tick is left waiting for the chain: the stop, which waits for a tick
  // in progress, returns while the chain is still held.
  auto stop = std::async(std::launch::async, [&] { call(timer.doStop); });
  const bool stopped = stop.wait_for(2s) == std::future_status::ready;
  chain.unlock();
  EXPECT_TRUE(stopped);
  stop.get();

  call(timer.doStart);
  EXPECT_TRUE(waitFor([&] { return probe.ticks > ticks; }));
}

// A tick during which nothing started the timer (the read found the port
// closed) lets a resting timer wait for the next start, stop or kill;
// ticks that start it, as processed chunks do, keep it going.
TEST_F(TimerTest, ARestingTimerWaitsAfterATickWithoutAStartUntilTheNextStartStopOrKill) {
  THIMMTimer timer{nullptr, 0, IdleTicks::restUntilStart};
  link(timer);
  std::atomic<bool> ticksStart{false};
  probe.during = [&](int) {
    if (ticksStart) call(timer.doStart);
  };
  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return probe.ticks >= 1; }));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(probe.ticks, 1);
  EXPECT_TRUE(timer.running());

  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return probe.ticks >= 2; }));
  ticksStart = true;
  call(timer.doStart);
  EXPECT_TRUE(waitFor([&] { return probe.ticks >= 12; })) << "ticks that start it go on";

  ticksStart = false;
  std::this_thread::sleep_for(50ms);  // resting again
  call(timer.doStop);  // wakes it: the timer thread ends, the stop event fires
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(probe.stops, 1);

  const int beforeRestart = probe.ticks;
  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return probe.ticks > beforeRestart; }));
  timer.kill();  // returns although the timer rests
  EXPECT_FALSE(timer.running());
}

}  // namespace
}  // namespace lotrix
