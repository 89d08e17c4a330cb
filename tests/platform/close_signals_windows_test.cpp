// The console's close requests on Windows: a Ctrl+C sent to this process's
// console is counted as a close signal. (Wine sends no Ctrl+Break to a
// process group and has no console close, log-off or shut-down to send;
// the handler takes them as it takes the Ctrl+C.)

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>

#include "platform/close_signals.h"

namespace lotrix::platform {
namespace {

using namespace std::chrono_literals;

TEST(ConsoleCloseRequests, ACtrlCIsACloseSignal) {
  // A console of its own (under wine a test has only the terminal it came from).
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  CloseSignals closeSignals;
  EXPECT_EQ(closeSignals.received(), 0u);
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
  EXPECT_EQ(closeSignals.waitBeyond(0, 5s), 1u);
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
  EXPECT_EQ(closeSignals.waitBeyond(1, 5s), 2u);
}

}  // namespace
}  // namespace lotrix::platform
