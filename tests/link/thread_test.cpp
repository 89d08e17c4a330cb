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

// Counts executes; while `hold` is set, an execute waits until it is cleared.
class ExecuteProbe : NonCopyable {
 public:
  Input doExecute = input<&ExecuteProbe::execute>(this);
  std::atomic<int> executes{0};
  std::atomic<bool> inside{false};
  std::atomic<bool> hold{false};
  std::atomic<bool> onCallerThread{false};
  std::thread::id caller = std::this_thread::get_id();

 private:
  void execute(TData&) {
    if (std::this_thread::get_id() == caller) onCallerThread = true;
    inside = true;
    while (hold) std::this_thread::sleep_for(1ms);
    ++executes;
    inside = false;
  }
};

using WorkerTest = testing::DeliveryOn;

TEST_F(WorkerTest, AStartDuringAPassIsIgnoredAndAStartAfterItRunsANewOne) {
  THIThread worker;
  ExecuteProbe probe;
  connect(worker.onExecute, probe.doExecute);

  probe.hold = true;
  call(worker.doStart);
  EXPECT_TRUE(worker.running());  // set before the pass runs
  call(worker.doStart);           // during the pause
  ASSERT_TRUE(waitFor([&] { return probe.inside.load(); }));
  call(worker.doStart);  // during the execute
  probe.hold = false;
  ASSERT_TRUE(waitFor([&] { return !worker.running(); }));
  EXPECT_EQ(probe.executes, 1);  // run-once: one iteration
  EXPECT_FALSE(probe.onCallerThread);

  call(worker.doStart);
  ASSERT_TRUE(waitFor([&] { return !worker.running(); }));
  EXPECT_EQ(probe.executes, 2);
}

TEST_F(WorkerTest, AStopDuringThePauseCancelsTheExecute) {
  THIThread worker;
  ExecuteProbe probe;
  connect(worker.onExecute, probe.doExecute);

  // The pause is 10 ms: a stop that comes within 5 ms of the start comes
  // during it. Tries until such a stop happened, a few times at most.
  int stoppedInPause = 0;
  for (int attempt = 0; attempt < 20 && stoppedInPause < 3; ++attempt) {
    const int before = probe.executes;
    const auto start = Clock::now();
    call(worker.doStart);
    const bool inPause = Clock::now() - start < 5ms;
    call(worker.doStop);
    EXPECT_FALSE(worker.running());
    if (inPause) {
      ++stoppedInPause;
      EXPECT_EQ(probe.executes, before);
    }
  }
  EXPECT_GT(stoppedInPause, 0);

  call(worker.doStart);  // a stopped worker starts again
  ASSERT_TRUE(waitFor([&] { return !worker.running(); }));
  EXPECT_GE(probe.executes, 1);
}

TEST_F(WorkerTest, TheExecuteWaitsForTheChainAndAStopWhileWaitingCancelsIt) {
  ProcessingChain chain;
  THIThread worker(&chain);
  ExecuteProbe probe;
  connect(worker.onExecute, probe.doExecute);

  chain.lock();
  call(worker.doStart);
  std::this_thread::sleep_for(50ms);  // past the pause, waiting for the chain
  EXPECT_EQ(probe.executes, 0);
  chain.unlock();
  ASSERT_TRUE(waitFor([&] { return !worker.running(); }));
  EXPECT_EQ(probe.executes, 1);

  chain.lock();
  call(worker.doStart);
  std::this_thread::sleep_for(50ms);
  auto stop = std::async(std::launch::async, [&] { call(worker.doStop); });
  std::this_thread::sleep_for(20ms);  // the stop request is in; the join waits for the chain
  chain.unlock();
  stop.get();
  EXPECT_FALSE(worker.running());
  EXPECT_EQ(probe.executes, 1);
}

TEST_F(WorkerTest, DestructionWaitsForThePassInProgress) {
  ExecuteProbe probe;
  probe.hold = true;
  std::thread releaser;
  {
    THIThread worker;
    connect(worker.onExecute, probe.doExecute);
    call(worker.doStart);
    if (!waitFor([&] { return probe.inside.load(); })) {
      probe.hold = false;
      FAIL() << "the pass did not execute";
    }
    releaser = std::thread([&] {
      std::this_thread::sleep_for(100ms);
      probe.hold = false;
    });
  }
  EXPECT_EQ(probe.executes, 1);  // the execute ended before the worker went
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
