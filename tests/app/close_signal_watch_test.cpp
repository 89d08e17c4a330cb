/*
 * Raises SIGTERM and SIGINT in the test process itself and checks that an action given to
 * onSignal() runs once, later, from the Qt event loop. The tests build a Watched before they call
 * std::raise(), because the default action of both signals would end the process.
 */
#include "app/close_signal_watch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <csignal>

#include "support/event_loop.h"

namespace lotrix {
namespace {

using testing::processEventsUntil;
struct Watched {
  platform::CloseSignals closeSignals;
  // Declared after closeSignals, which it is given: it is built second and destroyed first.
  CloseSignalWatch watch{closeSignals};
};

class CloseSignalWatchTest : public ::testing::TestWithParam<int> {};

TEST_P(CloseSignalWatchTest, TheSignalRunsTheActionFromTheEventLoop) {
  Watched watched;
  int runs = 0;
  watched.watch.onSignal([&] { ++runs; });
  ASSERT_EQ(std::raise(GetParam()), 0);
  EXPECT_EQ(runs, 0);  // not from the signal handler itself
  ASSERT_TRUE(processEventsUntil([&] { return runs > 0; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

TEST_P(CloseSignalWatchTest, ASignalBeforeTheWatchIsKept) {
  Watched watched;
  ASSERT_EQ(std::raise(GetParam()), 0);
  int runs = 0;
  watched.watch.onSignal([&] { ++runs; });
  EXPECT_TRUE(processEventsUntil([&] { return runs == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Signals, CloseSignalWatchTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& test) {
                           return std::string(test.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

TEST(CloseSignalWatch, AnEmptyActionStopsWatching) {
  Watched watched;
  int runs = 0;
  watched.watch.onSignal([&] { ++runs; });
  watched.watch.onSignal({});
  ASSERT_EQ(std::raise(SIGTERM), 0);
  // Twenty passes of at most 5 ms give an action that was wrongly kept the chance to run before
  // the count is read.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace lotrix
