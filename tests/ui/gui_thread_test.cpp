#include "ui/gui_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace lotrix {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the GUI thread's event loop until `done` or a generous time limit.
template <class Predicate>
bool processEventsUntil(Predicate done) {
  const auto end = Clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (Clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// What the GUI thread saw: the calls in arrival order, as (thread, number).
struct Arrivals {
  std::vector<std::pair<int, int>> calls;
  bool allOnGuiThread = true;
  void add(int thread, int number) {
    if (!onGuiThread()) allOnGuiThread = false;
    calls.emplace_back(thread, number);
  }
};

TEST(RunOnGui, CallsFromWorkerThreadsArriveOnTheGuiThreadInEachThreadsOrder) {
  constexpr int kThreads = 3;
  constexpr int kCalls = 2000;
  Arrivals arrivals;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([t, &arrivals] {
      for (int i = 0; i < kCalls; ++i) runOnGui([t, i, &arrivals] { arrivals.add(t, i); });
    });
  }
  // The GUI thread is busy elsewhere while they post: posting never waits.
  for (std::thread& worker : workers) worker.join();
  EXPECT_TRUE(arrivals.calls.empty());

  ASSERT_TRUE(processEventsUntil([&] { return arrivals.calls.size() == kThreads * kCalls; }));
  EXPECT_TRUE(arrivals.allOnGuiThread);
  std::vector<int> next(kThreads, 0);
  for (auto [thread, number] : arrivals.calls) {
    ASSERT_EQ(number, next[thread]) << "thread " << thread;
    ++next[thread];
  }
}

TEST(RunOnGui, RunsAtOnceOnTheGuiThread) {
  bool ran = false;
  runOnGui([&] { ran = true; });
  EXPECT_TRUE(ran);

  QObject context;
  ran = false;
  runOnGui(&context, [&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(RunOnGui, ACallWhoseContextIsGoneIsDropped) {
  auto context = std::make_unique<QObject>();
  std::atomic<int> ran{0};
  std::atomic<int> keptRan{0};
  QObject kept;
  std::thread worker([&] {
    runOnGui(context.get(), [&] { ++ran; });
    runOnGui(&kept, [&] { ++keptRan; });
  });
  worker.join();
  context.reset();
  ASSERT_TRUE(processEventsUntil([&] { return keptRan.load() == 1; }));
  EXPECT_EQ(ran.load(), 0);
}

}  // namespace
}  // namespace lotrix
