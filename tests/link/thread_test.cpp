#include "link/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "link/link_probes.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using namespace lotrix::testing;  // the test support and its Clock

using WorkerTest = testing::DeliveryOn;

TEST_F(WorkerTest, AStartDuringAPassIsIgnoredAndAStartAfterItRunsANewOne) {
  THIThread worker;
  PassProbe executes;
  connect(worker.onExecute, executes.doPass);

  executes.hold = true;
  call(worker.doStart);
  EXPECT_TRUE(worker.running());  // set before the pass runs
  call(worker.doStart);           // during the pause
  ASSERT_TRUE(waitFor([&] { return executes.inside > 0; }));
  call(worker.doStart);  // during the execute
  executes.hold = false;
  ASSERT_TRUE(waitFor([&] { return !worker.running(); }));
  EXPECT_EQ(executes.count, 1);  // run-once: one iteration
  EXPECT_FALSE(executes.onCallerThread);

  call(worker.doStart);
  ASSERT_TRUE(waitFor([&] { return !worker.running(); }));
  EXPECT_EQ(executes.count, 2);
}

TEST_F(WorkerTest, AStopDuringThePauseCancelsTheExecute) {
  THIThread worker;
  PassProbe executes;
  connect(worker.onExecute, executes.doPass);

  // The pause is 10 ms: a stop that comes within 5 ms of the start comes
  // during it. Tries until such a stop happened, a few times at most.
  int stoppedInPause = 0;
  for (int attempt = 0; attempt < 20 && stoppedInPause < 3; ++attempt) {
    const int before = executes.count;
    const auto start = Clock::now();
    call(worker.doStart);
    const bool inPause = Clock::now() - start < 5ms;
    call(worker.doStop);
    EXPECT_FALSE(worker.running());
    if (inPause) {
      ++stoppedInPause;
      EXPECT_EQ(executes.count, before);
    }
  }
  EXPECT_GT(stoppedInPause, 0);

  call(worker.doStart);  // a stopped worker starts again
  ASSERT_TRUE(waitFor([&] { return !worker.running(); }));
  EXPECT_GE(executes.count, 1);
}

TEST_F(WorkerTest, TheExecuteWaitsForTheChainAndAStopWhileWaitingCancelsIt) {
  ProcessingChain chain;
  THIThread worker(&chain);
  PassProbe executes;
  connect(worker.onExecute, executes.doPass);

  chain.lock();
  call(worker.doStart);
  std::this_thread::sleep_for(50ms);  // past the pause, waiting for the chain
  EXPECT_EQ(executes.count, 0);
  chain.unlock();
  ASSERT_TRUE(waitFor([&] { return !worker.running(); }));
  EXPECT_EQ(executes.count, 1);

  chain.lock();
  call(worker.doStart);
  std::this_thread::sleep_for(50ms);
  auto stop = std::async(std::launch::async, [&] { call(worker.doStop); });
  std::this_thread::sleep_for(20ms);  // the stop request is in; the join waits for the chain
  chain.unlock();
  stop.get();
  EXPECT_FALSE(worker.running());
  EXPECT_EQ(executes.count, 1);
}

TEST_F(WorkerTest, DestructionWaitsForThePassInProgress) {
  PassProbe executes;
  executes.hold = true;
  std::thread releaser;
  {
    THIThread worker;
    connect(worker.onExecute, executes.doPass);
    call(worker.doStart);
    if (!waitFor([&] { return executes.inside > 0; })) {
      executes.hold = false;
      FAIL() << "the pass did not execute";
    }
    releaser = std::thread([&] {
      std::this_thread::sleep_for(100ms);
      executes.hold = false;
    });
  }
  EXPECT_EQ(executes.count, 1);  // the execute ended before the worker went
  releaser.join();
}

TEST_F(WorkerTest, AStopFromInsideThePassEndsItWithoutWaitingForItself) {
  THIThread worker;
  class StopFromInside : NonCopyable {
   public:
    explicit StopFromInside(THIThread& w) : worker(w) {}
    Input doExecute = input<&StopFromInside::execute>(this);
    THIThread& worker;
    std::atomic<int> executes{0};

   private:
    void execute(TData&) {
      call(worker.doStop);
      call(worker.doStart);  // the pass is still running: ignored
      ++executes;
    }
  } probe(worker);
  connect(worker.onExecute, probe.doExecute);

  call(worker.doStart);
  ASSERT_TRUE(waitFor([&] { return !worker.running(); }));
  EXPECT_EQ(probe.executes, 1);
}

}  // namespace
}  // namespace lotrix
