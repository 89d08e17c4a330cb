/*
 * Checks how closures posted to the GUI thread arrive there, with the test's own thread playing
 * the GUI thread. Workers post and are joined first; as the test thread runs no events until then,
 * the calls pile up in the queue. Only then does the test pump events and compare what ran, and in
 * which order, with what was posted. The closures write to locals of the test by reference, so
 * each test waits for them before it returns.
 */
#include "ui/gui_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <string>
#include <atomic>
#include <chrono>
#include <algorithm>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/hand_over_batch.h"
#include "support/event_loop.h"

namespace lotrix {
namespace {

using testing::processEventsUntil;

// What the GUI thread saw: the calls in arrival order, as (thread, number).
struct Arrivals {
  std::vector<std::pair<int, int>> calls;
  bool allOnGuiThread = true;
  void add(int thread, int number) {
    // The vector has no lock; the count is right only if every call runs on the one GUI thread.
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

  // Waits for 3 * 2000 = 6000 calls.
  ASSERT_TRUE(processEventsUntil([&] { return arrivals.calls.size() == kThreads * kCalls; }));
  EXPECT_TRUE(arrivals.allOnGuiThread);
  // Holds the number due next from each thread. Threads may interleave freely, but a lost, doubled
  // or swapped call breaks its own thread's count.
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
    // Posted after the call on the doomed context, so once this one has run, the other has had its
    // turn.
    runOnGui(&kept, [&] { ++keptRan; });
  });
  worker.join();
  context.reset();
  ASSERT_TRUE(processEventsUntil([&] { return keptRan.load() == 1; }));
  EXPECT_EQ(ran.load(), 0);
}

// Counts the runs of the hand-over queue from its construction on.
struct QueueRuns {
  // Read at construction, so create the object before posting; runs from earlier tests then drop
  // out of the difference.
  std::uint64_t before = guiQueueRuns();
  int count() const { return static_cast<int>(guiQueueRuns() - before); }
};

TEST(RunOnGui, ABatchArrivesInOneEventInOrderWithOnlyTheLatestOfEachStateBetweenPlainCalls) {
  QObject a, b;
  std::vector<std::string> ran;
  const auto set = [&](QObject& context, GuiState state, std::string what) {
    runOnGui(&context, state, [&ran, what] { ran.push_back(what); });
  };
  QueueRuns runs;
  std::thread worker([&] {
    const HandOverBatch batch;
    set(a, GuiState::text, "a=1");
    set(b, GuiState::enabled, "b off");
    set(a, GuiState::enabled, "a on");  // another state of a: kept
    set(a, GuiState::text, "a=2");      // replaces a=1
    runOnGui(&b, [&] { ran.push_back("plain"); });
    set(a, GuiState::text, "a=3");  // what came before the plain call stays
    set(b, GuiState::enabled, "b on");
    set(a, GuiState::text, "a=4");
  });
  worker.join();
  EXPECT_TRUE(ran.empty());
  ASSERT_TRUE(processEventsUntil([&] { return ran.size() == 6; }));
  // Gives a second queue event, if one was posted, the chance to run and be counted.
  QCoreApplication::processEvents();
  // Eight posts leave six calls. A replacement takes the later place: a=2 runs after "a on", not
  // where a=1 stood.
  EXPECT_EQ(ran, (std::vector<std::string>{"b off", "a on", "a=2", "plain", "b on", "a=4"}));
  EXPECT_EQ(runs.count(), 1);
}

TEST(RunOnGui, WhileTheGuiThreadStallsOneCallPerStateWaitsAndTheLatestRuns) {
  constexpr int kWidgets = 4;
  constexpr int kChunks = 20000;
  std::vector<std::unique_ptr<QObject>> widgets;
  for (int i = 0; i < kWidgets; ++i) widgets.push_back(std::make_unique<QObject>());
  std::vector<int> text(kWidgets, -1), repaints(kWidgets, 0);
  std::size_t mostWaiting = 0;
  std::thread worker([&] {
    for (int chunk = 0; chunk < kChunks; ++chunk) {
      // Some chunks in a batch, as the serial port delivers them, some not.
      std::optional<HandOverBatch> batch;
      if (chunk % 2 == 0) batch.emplace();
      for (int i = 0; i < kWidgets; ++i) {
        QObject* w = widgets[i].get();
        runOnGui(w, GuiState::text, [&text, i, chunk] { text[i] = chunk; });
        runOnGui(w, GuiState::repaint, [&repaints, i] { ++repaints[i]; });
      }
      batch.reset();
      // Sampled after the batch has ended, so its calls are included.
      mostWaiting = std::max(mostWaiting, pendingGuiCalls());
    }
  });
  worker.join();
  // Two states for each of 4 widgets allow at most 8 waiting calls, however many chunks were
  // posted.
  EXPECT_LE(mostWaiting, 2u * kWidgets);
  ASSERT_TRUE(processEventsUntil([&] { return pendingGuiCalls() == 0 && text[0] >= 0; }));
  for (int i = 0; i < kWidgets; ++i) {
    EXPECT_EQ(text[i], kChunks - 1) << i;
    // The 20000 repaint requests per widget collapse into one run.
    EXPECT_EQ(repaints[i], 1) << i;
  }
}

}  // namespace
}  // namespace lotrix
