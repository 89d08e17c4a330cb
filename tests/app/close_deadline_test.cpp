// The deadline of a close that a signal asked for: with the GUI thread
// stalled, the port is closed and the process ends without it.

#include "app/close_deadline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The close signals and a deadline over them that records what it did
// instead of ending the test program.
struct Armed {
  explicit Armed(std::chrono::milliseconds patience, bool withPort = true)
      : deadline(closeSignals,
                 [this](int code) {
                   endedAt = Clock::now();
                   exitCode = code;
                   ++ends;
                 },
                 patience) {
    if (withPort) deadline.setCloser([this] { ++portCloses; });
  }
  bool waitForEnd() {
    const auto limit = Clock::now() + 5s;
    while (ends.load() == 0) {
      if (Clock::now() > limit) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  std::atomic<int> portCloses{0};
  std::atomic<int> ends{0};
  std::atomic<int> exitCode{-1};
  Clock::time_point endedAt{};
  platform::CloseSignals closeSignals;  // one at a time: each test has its own
  CloseDeadline deadline;
};

// Runs `body` with stderr captured; returns what it wrote.
template <class Body>
std::string stderrOf(Body body) {
  ::testing::internal::CaptureStderr();
  body();
  return ::testing::internal::GetCapturedStderr();
}

TEST(CloseDeadline, AStalledCloseClosesThePortAndEndsWithZeroAfterThePatience) {
  auto armed = std::make_unique<Armed>(300ms);
  const std::string said = stderrOf([&] {
    const auto signalled = Clock::now();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(armed->waitForEnd());
    EXPECT_GE(armed->endedAt - signalled, 300ms);
  });
  EXPECT_EQ(armed->portCloses, 1);
  EXPECT_EQ(armed->exitCode, 0);
  EXPECT_EQ(said,
            "lotrix: the window did not close within 300 ms (is the display responding?); "
            "serial port closed, ending without the display\n");
}

TEST(CloseDeadline, ASecondSignalEndsAtOnce) {
  for (const bool together : {false, true}) {
    SCOPED_TRACE(together ? "both before the watcher looks" : "one after the other");
    auto armed = std::make_unique<Armed>(60s);
    const std::string said = stderrOf([&] {
      const auto signalled = Clock::now();
      ASSERT_EQ(std::raise(SIGINT), 0);
      if (!together) std::this_thread::sleep_for(100ms);
      ASSERT_EQ(std::raise(SIGTERM), 0);
      ASSERT_TRUE(armed->waitForEnd());
      EXPECT_LT(armed->endedAt - signalled, 5s);
    });
    EXPECT_EQ(armed->portCloses, 1);
    EXPECT_EQ(armed->exitCode, 0);
    EXPECT_EQ(said, "lotrix: a second close signal came; serial port closed, ending without the display\n");
  }
}

// The close that completes in time: the process ends on its own, and the
// deadline, destroyed with it, does nothing.
TEST(CloseDeadline, ACloseThatCompletesInTimeIsLeftAlone) {
  auto armed = std::make_unique<Armed>(300ms);
  const std::string said = stderrOf([&] {
    ASSERT_EQ(std::raise(SIGTERM), 0);
    std::this_thread::sleep_for(50ms);
    armed->deadline.setCloser({});  // the window's close closed the port
    armed.reset();
    std::this_thread::sleep_for(400ms);
  });
  EXPECT_EQ(said, "");  // and nothing was called: `armed` is gone
}

// Without a port (the information box, or while the network is released) the
// process still ends; the line does not claim a port was closed.
TEST(CloseDeadline, WithoutAPortItStillEnds) {
  auto armed = std::make_unique<Armed>(100ms, false);
  const std::string said = stderrOf([&] {
    ASSERT_EQ(std::raise(SIGINT), 0);
    ASSERT_TRUE(armed->waitForEnd());
  });
  EXPECT_EQ(armed->exitCode, 0);
  EXPECT_EQ(said, "lotrix: the window did not close within 100 ms (is the display responding?), "
                  "ending without the display\n");
}

}  // namespace
}  // namespace lotrix
