/*
 * Checks how CloseSignals counts SIGTERM, SIGINT and SIGHUP, by raising real signals in the test
 * process while an instance lives. waitBeyond(seen, time) returns the running count once it is
 * above `seen`, or the unchanged count when the time runs out or a stop is requested. The last two
 * tests look at the process's signal handlers around an instance's life, so they set them up first
 * and put them back afterwards.
 */
#include "platform/close_signals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>

namespace lotrix::platform {
namespace {

using namespace std::chrono_literals;

TEST(CloseSignals, AWaitEndsWhenASignalComesFromAnotherThread) {
  CloseSignals closeSignals;
  auto waiter = std::async(std::launch::async, [&] { return closeSignals.waitBeyond(0, 10s); });
  // Still blocked after 50 ms: it is the SIGTERM raised next that ends the wait, not an early
  // return.
  ASSERT_EQ(waiter.wait_for(50ms), std::future_status::timeout);
  ASSERT_EQ(std::raise(SIGTERM), 0);
  ASSERT_EQ(waiter.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(waiter.get(), 1u);

  // Signals already counted end a wait at once; a later one is counted on.
  EXPECT_EQ(closeSignals.waitBeyond(0, 10s), 1u);
  ASSERT_EQ(std::raise(SIGINT), 0);
  EXPECT_EQ(closeSignals.waitBeyond(1, 10s), 2u);
  ASSERT_EQ(std::raise(SIGHUP), 0);  // the terminal closed
  EXPECT_EQ(closeSignals.waitBeyond(2, 10s), 3u);
  EXPECT_EQ(closeSignals.received(), 3u);
}

TEST(CloseSignals, AWaitEndsOnItsTimeOutOrItsStop) {
  CloseSignals closeSignals;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(closeSignals.waitBeyond(0, 30ms), 0u);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);

  std::stop_source stop;
  auto waiter = std::async(std::launch::async, [&] {
    // With an hour to wait, only the stop request can end this within the 5 s allowed below.
    return closeSignals.waitBeyond(0, std::chrono::hours(1), stop.get_token());
  });
  ASSERT_EQ(waiter.wait_for(50ms), std::future_status::timeout);
  stop.request_stop();
  ASSERT_EQ(waiter.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(waiter.get(), 0u);
}

TEST(CloseSignals, EachInstanceCountsFromZero) {
  {
    CloseSignals first;
    // Raised only while `first` lives: the default action of SIGTERM would end the test process.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(first.waitBeyond(0, 10s), 1u);
  }
  CloseSignals second;
  EXPECT_EQ(second.received(), 0u);
}

TEST(CloseSignals, AHangUpIgnoredAtStartStaysIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction saved {};
  ::sigaction(SIGHUP, &ignore, &saved);  // as nohup leaves it
  {
    CloseSignals closeSignals;
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_EQ(closeSignals.waitBeyond(0, 50ms), 0u);
  }
  // Restoring and reading go in one call: `hangUp` receives the handler that the CloseSignals left
  // behind.
  struct sigaction hangUp {};
  ::sigaction(SIGHUP, &saved, &hangUp);
  EXPECT_EQ(hangUp.sa_handler, SIG_IGN);
}

TEST(CloseSignals, PutsThePreviousHandlersBack) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction savedTerm {}, savedInt {};
  ::sigaction(SIGTERM, &ignore, &savedTerm);
  ::sigaction(SIGINT, &ignore, &savedInt);
  {
    CloseSignals closeSignals;
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    // Unlike an ignored SIGHUP, an ignored SIGTERM is taken over while the instance lives.
    EXPECT_NE(now.sa_handler, SIG_IGN);
  }
  struct sigaction term {}, interrupt {};
  ::sigaction(SIGTERM, &savedTerm, &term);
  ::sigaction(SIGINT, &savedInt, &interrupt);
  EXPECT_EQ(term.sa_handler, SIG_IGN);
  EXPECT_EQ(interrupt.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace lotrix::platform
