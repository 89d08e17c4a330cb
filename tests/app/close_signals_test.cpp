/*
 * Checks CloseSignals on its own: a raised signal runs the action later from the event loop, one
 * raised before onSignal() is still delivered, and destruction puts back the handlers found at
 * construction. The object has to exist before std::raise(), since the default action of SIGTERM
 * and SIGINT ends the process.
 */
#include "app/close_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <csignal>

namespace lotrix {
namespace {

// Turns the event loop in slices of at most 10 ms until done() holds. The limit of 10 seconds
// makes a lost signal fail the test instead of hanging it.
template <class Predicate>
bool processEventsUntil(Predicate done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

class CloseSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(CloseSignalsTest, TheSignalRunsTheActionFromTheEventLoop) {
  CloseSignals closeSignals;
  int runs = 0;
  closeSignals.onSignal([&] { ++runs; });
  ASSERT_EQ(std::raise(GetParam()), 0);
  EXPECT_EQ(runs, 0);  // not from the signal handler itself
  ASSERT_TRUE(processEventsUntil([&] { return runs > 0; }));
  // One more pass would show a second run queued for the same signal.
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

TEST_P(CloseSignalsTest, ASignalBeforeTheWatchIsKept) {
  CloseSignals closeSignals;
  ASSERT_EQ(std::raise(GetParam()), 0);
  int runs = 0;
  closeSignals.onSignal([&] { ++runs; });
  EXPECT_TRUE(processEventsUntil([&] { return runs == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Signals, CloseSignalsTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                           return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

TEST(CloseSignals, AnEmptyActionStopsWatching) {
  CloseSignals closeSignals;
  int runs = 0;
  closeSignals.onSignal([&] { ++runs; });
  closeSignals.onSignal({});
  ASSERT_EQ(std::raise(SIGTERM), 0);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(runs, 0);
}

TEST(CloseSignals, PutsThePreviousHandlersBack) {
  struct sigaction ignore {};
  // SIG_IGN differs from the default, so restoring the earlier handler can be told from a plain
  // reset to SIG_DFL.
  ignore.sa_handler = SIG_IGN;
  struct sigaction savedTerm {}, savedInt {};
  ::sigaction(SIGTERM, &ignore, &savedTerm);
  ::sigaction(SIGINT, &ignore, &savedInt);
  {
    CloseSignals closeSignals;
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_IGN);
  }
  // The two calls below put the saved handlers back and return those in force, so checking and
  // cleaning up are one step.
  struct sigaction term {}, interrupt {};
  ::sigaction(SIGTERM, &savedTerm, &term);
  ::sigaction(SIGINT, &savedInt, &interrupt);
  EXPECT_EQ(term.sa_handler, SIG_IGN);
  EXPECT_EQ(interrupt.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace lotrix
