#include "link/mm_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "link/link_probes.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using namespace lotrix::testing;  // the test support and its Clock

class TimerTest : public testing::DeliveryOn {
 protected:
  void link(THIMMTimer& timer) {
    connect(timer.onTimer, ticks.doPass);
    connect(timer.onStop, stops.doPass);
  }
  PassProbe ticks;  // the timer's ticks
  PassProbe stops;  // its stop events
};

TEST_F(TimerTest, StartsOnlyWhenToldAndFurtherStartsLeaveThePeriodUndisturbed) {
  THIMMTimer timer;
  link(timer);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(ticks.count, 0);  // not enabled at creation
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
  const int ticksSoFar = ticks.count;
  EXPECT_GE(ticksSoFar, 20);  // about 50 at 10 ms
  EXPECT_LE(ticksSoFar, 60);  // and not a second timer beside the first
  EXPECT_EQ(stops.count, 1);
}

TEST_F(TimerTest, StopKillsTheTimerAndFiresTheStopEventEvenWhenNotRunning) {
  THIMMTimer timer;
  link(timer);
  call(timer.doStop);
  EXPECT_EQ(stops.count, 1);

  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return ticks.count >= 3; }));
  call(timer.doStop);
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(stops.count, 2);
  const int ticksSoFar = ticks.count;
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(ticks.count, ticksSoFar);

  call(timer.doStart);  // a stopped timer starts again
  EXPECT_TRUE(waitFor([&] { return ticks.count > ticksSoFar; }));
}

TEST_F(TimerTest, KillAndDestructionDoNotFireTheStopEventAndLaterStartsAreIgnored) {
  {
    THIMMTimer timer;
    link(timer);
    call(timer.doStart);
    ASSERT_TRUE(waitFor([&] { return ticks.count >= 2; }));
  }
  EXPECT_EQ(stops.count, 0);

  THIMMTimer killed;
  PassProbe otherTicks, otherStops;
  connect(killed.onTimer, otherTicks.doPass);
  connect(killed.onStop, otherStops.doPass);
  call(killed.doStart);
  ASSERT_TRUE(waitFor([&] { return otherTicks.count >= 1; }));
  killed.kill();
  EXPECT_FALSE(killed.running());
  call(killed.doStart);
  EXPECT_FALSE(killed.running());
  const int ticksSoFar = otherTicks.count;
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(otherTicks.count, ticksSoFar);
  EXPECT_EQ(otherStops.count, 0);
}

TEST_F(TimerTest, WithAnAutoStopCountItStopsAfterThatManyTicksCountedFromTheLatestStart) {
  THIMMTimer timer(nullptr, 3);
  link(timer);
  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return stops.count == 1; }));
  EXPECT_EQ(ticks.count, 3);
  EXPECT_FALSE(timer.running());

  // A start after two ticks reloads the count: five ticks in all.
  ticks.during = [&](int n) {
    if (n == 5) call(timer.doStart);
  };
  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return stops.count == 2; }));
  EXPECT_EQ(ticks.count, 3 + 2 + 3);
}

TEST_F(TimerTest, ATickThatComesWhileThePreviousOneRunsIsLost) {
  THIMMTimer timer;
  link(timer);
  // The first tick restarts the timer from inside (a new timer thread) and
  // then takes 150 ms: the new thread's ticks meanwhile find it busy.
  std::atomic<int> ticksWhileBusy{-1};
  ticks.during = [&](int n) {
    if (n != 1) return;
    call(timer.doStop);
    call(timer.doStart);
    std::this_thread::sleep_for(150ms);
    ticksWhileBusy = ticks.count.load();
  };
  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return ticks.count >= 4; }));
  call(timer.doStop);
  EXPECT_EQ(ticksWhileBusy, 1);
  EXPECT_EQ(ticks.mostInside, 1);
}

TEST_F(TimerTest, ATickThatFindsTheChainBusyReturnsAtOnce) {
  ProcessingChain chain;
  THIMMTimer timer(&chain);
  link(timer);
  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return ticks.count >= 1; }));

  chain.lock();  // as the worker's pass holds it
  std::this_thread::sleep_for(20ms);
  const int ticksSoFar = ticks.count;
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(ticks.count, ticksSoFar);
  // No tick is left waiting for the chain: the stop, which waits for a tick
  // in progress, returns while the chain is still held.
  auto stop = std::async(std::launch::async, [&] { call(timer.doStop); });
  const bool stopped = stop.wait_for(2s) == std::future_status::ready;
  chain.unlock();
  EXPECT_TRUE(stopped);
  stop.get();

  call(timer.doStart);
  EXPECT_TRUE(waitFor([&] { return ticks.count > ticksSoFar; }));
}

// A tick during which nothing started the timer (the read found the port
// closed) lets a resting timer wait for the next start, stop or kill;
// ticks that start it, as processed chunks do, keep it going.
TEST_F(TimerTest, ARestingTimerWaitsAfterATickWithoutAStartUntilTheNextStartStopOrKill) {
  THIMMTimer timer{nullptr, 0, IdleTicks::restUntilStart};
  link(timer);
  std::atomic<bool> ticksStart{false};
  ticks.during = [&](int) {
    if (ticksStart) call(timer.doStart);
  };
  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return ticks.count >= 1; }));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(ticks.count, 1);
  EXPECT_TRUE(timer.running());

  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return ticks.count >= 2; }));
  ticksStart = true;
  call(timer.doStart);
  EXPECT_TRUE(waitFor([&] { return ticks.count >= 12; })) << "ticks that start it go on";

  ticksStart = false;
  std::this_thread::sleep_for(50ms);  // resting again
  call(timer.doStop);  // wakes it: the timer thread ends, the stop event fires
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(stops.count, 1);

  const int beforeRestart = ticks.count;
  call(timer.doStart);
  ASSERT_TRUE(waitFor([&] { return ticks.count > beforeRestart; }));
  timer.kill();  // returns although the timer rests
  EXPECT_FALSE(timer.running());
}

}  // namespace
}  // namespace lotrix
