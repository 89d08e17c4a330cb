// The Win32 serial device on a real COM port: a pseudo-terminal that
// com-peer links into the wine prefix, with com-peer at its other end.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/com_peer_client.h"
#include "platform/serial_device.h"
#include "platform/serial_device_windows.h"

namespace lotrix::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kMode = "baud=9600 parity=N data=8 stop=1 octs=off";

class WindowsSerial : public ::testing::Test {
 protected:
  void TearDown() override { windows::failReadsWith(0); }
  std::string path() const { return "\\\\.\\Com" + std::to_string(port); }
  // How long one read of `n` bytes takes, and what it gave.
  ReadResult timedRead(std::size_t n, Clock::duration& took) {
    const auto start = Clock::now();
    ReadResult result = device.read(n);
    took = Clock::now() - start;
    return result;
  }

  // A read of 100 bytes with none coming (it would wait 1515 ms), and
  // `end` 200 ms into it from this thread: what the read gave, and `after`
  // how long after `end` began it returned.
  template <typename End>
  ReadResult readEndedBy(End end, Clock::duration& after) {
    ReadResult result;
    Clock::time_point ended;
    std::thread reader([&] {
      result = device.read(100);
      ended = Clock::now();
    });
    std::this_thread::sleep_for(200ms);
    const auto begun = Clock::now();
    end();
    reader.join();
    after = ended - begun;
    return result;
  }

  const int port = testing::peerDataPort();
  testing::PeerControl peer;
  SerialDevice device;
};

// The design's time-outs, all 15 ms: a read of 100 bytes returns after 100
// bytes, 15 ms after the last byte of a shorter burst, or after 15 * 100 +
// 15 ms with no data at all.
TEST_F(WindowsSerial, ReadsEndAsTheTimeOutsSay) {
  const OpenResult opened = device.open(path(), kMode);
  ASSERT_TRUE(opened) << opened.error.english;
  Clock::duration took{};

  ReadResult result = timedRead(100, took);
  EXPECT_EQ(result.status, ReadStatus::Ok);
  EXPECT_TRUE(result.bytes.empty());
  EXPECT_GE(took, 1500ms);
  EXPECT_LT(took, 3000ms);

  peer.send(std::string(150, 'x'));
  result = timedRead(100, took);
  EXPECT_EQ(result.bytes, std::string(100, 'x'));
  EXPECT_LT(took, 1000ms);  // not the 15 ms after the last byte of a burst, nor the total
  EXPECT_EQ(device.read(100).bytes, std::string(50, 'x'));

  peer.send(std::string(30, 'b'));
  result = timedRead(100, took);
  EXPECT_EQ(result.bytes, std::string(30, 'b'));
  EXPECT_GE(took, 14ms);
  EXPECT_LT(took, 1000ms);  // well before the total time-out

  // One byte every 5 ms: never 15 ms between two, so the read goes on until
  // it has all 100 (about 500 ms), well before the total time-out.
  std::thread drip([&] { peer.drip(100, 5); });
  result = timedRead(100, took);
  drip.join();
  EXPECT_EQ(result.bytes.size(), 100u);
  EXPECT_GE(took, 400ms);
  EXPECT_LT(took, 1500ms);
}

TEST_F(WindowsSerial, TheStopCommandArrivesAsOneByte) {
  ASSERT_TRUE(device.open(path(), kMode));
  EXPECT_EQ(device.write("S"), 1u);
  EXPECT_EQ(peer.take(), "S");
}

TEST_F(WindowsSerial, ACloseFromAnotherThreadEndsAReadAtOnce) {
  ASSERT_TRUE(device.open(path(), kMode));
  Clock::duration after{};
  EXPECT_EQ(readEndedBy([&] { device.close(); }, after).status, ReadStatus::Closed);
  EXPECT_LT(after, 200ms);
  EXPECT_FALSE(device.isOpen());
}

TEST_F(WindowsSerial, AWriteGoesOutWhileAReadWaits) {
  ASSERT_TRUE(device.open(path(), kMode));
  std::thread reader([&] { device.read(100); });
  std::this_thread::sleep_for(100ms);
  const auto start = Clock::now();
  EXPECT_EQ(device.write("S"), 1u);
  EXPECT_LT(Clock::now() - start, 300ms);
  reader.join();
  EXPECT_EQ(peer.take(), "S");
}

TEST_F(WindowsSerial, FailedOpensLeaveThePortClosedWithAReasonInBothLanguages) {
  struct Case {
    std::string path;
    const char* mode;
    const char* english;
    const char* russian;
  };
  const Case cases[] = {
      {"\\\\.\\Com249", kMode, "(is the adapter plugged in?)", "(адаптер подключён?)"},
      {"\\\\.\\ComX", kMode, "ComX: not a valid COM port", "ComX"},
      {"\\\\.\\Com0", kMode, "Com0: not a valid COM port", "Com0"},
      {path(), "baud=9600 parity=X", "bad mode string", "строка режима"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(device.open(path(), kMode));  // a failed open also ends an open port
    const OpenResult result = device.open(c.path, c.mode);
    EXPECT_FALSE(result) << c.path;
    EXPECT_FALSE(device.isOpen()) << c.path;
    EXPECT_NE(result.error.english.find(c.english), std::string::npos) << result.error.english;
    EXPECT_NE(result.error.russian.find(c.russian), std::string::npos) << result.error.russian;
  }
}

// Windows refuses a second open of a port with "access denied" (wine lets
// it through, so the refusal itself cannot be seen here); an absent port is
// "file not found", which the open of COM249 above meets for real.
TEST(WindowsSerialErrors, TheHintsAreThoseOfThePosixSide) {
  struct Case {
    unsigned long error;
    const char* english;
    const char* russian;
  };
  const Case cases[] = {
      {ERROR_ACCESS_DENIED, " (is the port in use by another program?)", " (порт занят другой программой?)"},
      {ERROR_SHARING_VIOLATION, " (is the port in use by another program?)", " (порт занят другой программой?)"},
      {ERROR_LOCK_VIOLATION, " (is the port in use by another program?)", " (порт занят другой программой?)"},
      {ERROR_FILE_NOT_FOUND, " (is the adapter plugged in?)", " (адаптер подключён?)"},
      {ERROR_DEVICE_NOT_CONNECTED, " (is the adapter plugged in?)", " (адаптер подключён?)"},
  };
  for (const Case& c : cases) {
    const Reason reason = windows::systemError("COM3", c.error);
    EXPECT_EQ(reason.english.rfind("COM3: ", 0), 0u) << reason.english;
    EXPECT_TRUE(reason.english.ends_with(c.english)) << reason.english;
    EXPECT_TRUE(reason.russian.ends_with(c.russian)) << reason.russian;
    EXPECT_GT(reason.english.size(), std::string_view("COM3: ").size() + std::string_view(c.english).size());
  }
  EXPECT_EQ(windows::systemError("COM3", ERROR_INVALID_PARAMETER).english.find('('), std::string::npos);
}

TEST_F(WindowsSerial, AReopenLetsTheFirstHandleGo) {
  ASSERT_TRUE(device.open(path(), kMode));
  ASSERT_TRUE(device.open(path(), kMode));
  peer.send("WK=");
  EXPECT_EQ(device.read(3).bytes, "WK=");
  device.close();
  SerialDevice other;
  EXPECT_TRUE(other.open(path(), kMode));
}

// Wine cannot pull an adapter out: the codes its drivers give are taken at
// the seam. Every one but the time-out ends the connection with the
// system's message; those of a removed adapter add the hint.
TEST(WindowsSerialErrors, EveryFailureOfAReadButItsTimeOutIsAHangUpWithTheSystemsMessage) {
  struct Case {
    unsigned long error;
    bool removed;  // the hint "(is the adapter plugged in?)"
  };
  const Case cases[] = {
      {ERROR_ACCESS_DENIED, true},     {ERROR_BAD_COMMAND, true},          {ERROR_DEVICE_REMOVED, true},
      {ERROR_GEN_FAILURE, true},       {ERROR_OPERATION_ABORTED, true},    {ERROR_FILE_NOT_FOUND, true},
      {ERROR_BROKEN_PIPE, true},       {ERROR_NOT_READY, true},            {ERROR_DEVICE_NOT_CONNECTED, true},
      {ERROR_DEV_NOT_EXIST, true},     {ERROR_INVALID_HANDLE, true},       {ERROR_BAD_UNIT, true},
      {ERROR_INVALID_PARAMETER, false}, {ERROR_CRC, false},                {ERROR_IO_DEVICE, false},
      {ERROR_SEM_TIMEOUT, false},      {0x2A5A, false},  // no such code: "error 10842"
  };
  const std::string hint = " (is the adapter plugged in?)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const ReadResult result = windows::failedRead(c.error);
    EXPECT_EQ(result.status, ReadStatus::HangUp);
    EXPECT_TRUE(result.bytes.empty());
    const std::string& said = result.error.english;
    EXPECT_EQ(said.ends_with(hint), c.removed) << said;
    EXPECT_EQ(result.error.russian.ends_with(" (адаптер подключён?)"), c.removed) << result.error.russian;
    EXPECT_GT(said.size(), c.removed ? hint.size() : 0u) << said;  // the system's message comes first
  }
  EXPECT_NE(windows::failedRead(0x2A5A).error.english.find("10842"), std::string::npos);
  const ReadResult timedOut = windows::failedRead(ERROR_TIMEOUT);
  EXPECT_EQ(timedOut.status, ReadStatus::Ok);
  EXPECT_TRUE(timedOut.error.empty());
}

// A pseudo-terminal whose other side closes, as the line of an unplugged
// adapter goes: the read waiting on it ends at once, a hang-up that says why.
TEST_F(WindowsSerial, ALineWhoseOtherSideClosesIsAHangUpAtOnce) {
  ASSERT_TRUE(device.open(path(), kMode));
  Clock::duration after{};
  const ReadResult result = readEndedBy([&] { peer.hangUp(); }, after);
  EXPECT_EQ(result.status, ReadStatus::HangUp);
  EXPECT_LT(after, 500ms);
  EXPECT_TRUE(result.error.english.ends_with(" (is the adapter plugged in?)")) << result.error.english;
  EXPECT_EQ(device.read(100).status, ReadStatus::HangUp);
}

TEST_F(WindowsSerial, AfterAHangUpEveryReadReportsItWithoutSpinningUntilTheClose) {
  ASSERT_TRUE(device.open(path(), kMode));
  windows::failReadsWith(ERROR_BAD_COMMAND);
  EXPECT_EQ(device.read(100).status, ReadStatus::HangUp);
  windows::failReadsWith(0);  // the device remembers the hang-up, not the call
  Clock::duration took{};
  EXPECT_EQ(timedRead(100, took).status, ReadStatus::HangUp);
  EXPECT_GE(took, 14ms);
  device.close();
  EXPECT_EQ(device.read(100).status, ReadStatus::Closed);
  ASSERT_TRUE(device.open(path(), kMode));  // a new open starts afresh
  peer.send("WK=1");
  EXPECT_EQ(device.read(4).bytes, "WK=1");
}

}  // namespace
}  // namespace lotrix::platform
