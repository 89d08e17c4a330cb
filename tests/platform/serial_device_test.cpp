#include "platform/serial_device.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "support/pty_pair.h"
#include "support/wait.h"

namespace lotrix::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::PtyPair;
using testing::since;

constexpr const char* kMode = "baud=9600 parity=N data=8 stop=1 octs=off";

int openDescriptors() {
  int count = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// COM3 is the test's pty; COM5 a file that does not exist; COM6 not a tty.
class SerialDeviceTest : public ::testing::Test {
 protected:
  SerialDevice::PortTableSource table() {
    return [path = pty.slavePath()] {
      return PortTable({"LOTRIX_COM3=" + path, "LOTRIX_COM5=/dev/lotrix-missing", "LOTRIX_COM6=/dev/null"},
                       "/nonexistent/lotrix-sysfs");
    };
  }
  PtyPair pty;
  SerialDevice device{table()};
};

TEST_F(SerialDeviceTest, OpensThePortInRawModeWithTheModeString) {
  auto result = device.open(R"(\\.\Com3)", "baud=19200 parity=N data=8 stop=2 octs=on");
  ASSERT_TRUE(result) << result.error.english;
  EXPECT_TRUE(device.isOpen());

  termios tio{};  // the master reports the slave's settings
  ASSERT_EQ(tcgetattr(pty.master(), &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), B19200);
  EXPECT_EQ(tio.c_cflag & (CSIZE | CSTOPB | CRTSCTS), CS8 | CSTOPB | CRTSCTS);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
}

TEST_F(SerialDeviceTest, FailedOpensLeaveThePortClosedWithAReason) {
  struct Case {
    const char* path;
    const char* mode;
    const char* reasonMentions;
  };
  const Case cases[] = {
      {R"(\\.\Com0)", kMode, "Com0: not a valid COM port"},
      {R"(\\.\Com)", kMode, "not a valid COM port"},
      {R"(\\.\Com4)", kMode, "COM4: not in the port table"},
      {R"(\\.\Com5)", kMode, "COM5: /dev/lotrix-missing: No such file or directory"},
      {R"(\\.\Com6)", kMode, "COM6: /dev/null:"},
      {R"(\\.\Com3)", "baud=9600 parity=X", "COM3: bad mode string"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));  // a failed open also ends an open port
    auto result = device.open(c.path, c.mode);
    EXPECT_FALSE(result) << c.path;
    EXPECT_FALSE(device.isOpen()) << c.path;
    EXPECT_NE(result.error.english.find(c.reasonMentions), std::string::npos) << c.path << " gave: " << result.error.english;
    EXPECT_EQ(result.error.english.find('\n'), std::string::npos);
  }
  EXPECT_EQ(device.read(10).status, ReadStatus::Closed);
  EXPECT_EQ(device.write("S"), 0u);
}

// Only a terminal device that is not a pseudo-terminal master opens; every
// other node fails with what it is, and leaves the port closed.
TEST(SerialDeviceType, OnlyTerminalDevicesOpen) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lotrix-device-type-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "directory");
  { std::ofstream(dir / "file") << "WK=1WK=2"; }
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  PtyPair pty;
  std::filesystem::create_symlink("/dev/ptmx", dir / "ptmx-link");
  struct Case {
    std::string path;
    const char* reason;  // nullptr: opens
  };
  const Case cases[] = {
      {(dir / "directory").string(), "not a serial port (a directory)"},
      {(dir / "file").string(), "not a serial port (a regular file)"},
      {(dir / "fifo").string(), "not a serial port (a FIFO)"},
      {"/dev/null", "not a serial port (not a terminal device)"},
      {"/dev/ptmx", "not a serial port (the master side of a pseudo-terminal"},
      {(dir / "ptmx-link").string(), "not a serial port (the master side of a pseudo-terminal"},
      {pty.slavePath(), nullptr},
  };
  for (const Case& c : cases) {
    SerialDevice device([&] { return PortTable({"LOTRIX_COM2=" + c.path}, "/nonexistent/lotrix-sysfs"); });
    const OpenResult result = device.open("COM2", kMode);
    EXPECT_EQ(device.isOpen(), c.reason == nullptr) << c.path;
    if (c.reason == nullptr) {
      EXPECT_TRUE(result) << c.path << ": " << result.error.english;
    } else {
      EXPECT_EQ(result.error.english.rfind("COM2: " + c.path + ": " + c.reason, 0), 0u) << result.error.english;
    }
  }
  std::filesystem::remove_all(dir);
}

// "LOTRIX_COM7=" maps nothing, and every open that it may explain says so.
TEST(SerialDeviceType, AnEmptyEnvironmentEntryIsReportedAsSuch) {
  SerialDevice device([] { return PortTable({"LOTRIX_COM7="}, "/nonexistent/lotrix-sysfs"); });
  EXPECT_EQ(device.open("COM7", kMode).error.english, "COM7: LOTRIX_COM7 is set but empty (it should name the device file)");
  EXPECT_EQ(device.open(R"(\\.\Com0)", kMode).error.english,
            "Com0: not a valid COM port (numbers start at 1); LOTRIX_COM7 is set but empty");
  SerialDevice two([] { return PortTable({"LOTRIX_COM9=", "LOTRIX_COM7="}, "/nonexistent/lotrix-sysfs"); });
  EXPECT_NE(two.open("COM4", kMode).error.english.find("; LOTRIX_COM7 and LOTRIX_COM9 are set but empty"), std::string::npos);
}

TEST_F(SerialDeviceTest, ReopenReleasesTheFirstDescriptor) {
  const int before = openDescriptors();
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  const int whileOpen = openDescriptors();
  EXPECT_GT(whileOpen, before);

  auto again = device.open("COM3", kMode);  // the lock would refuse it if the first were still open
  ASSERT_TRUE(again) << again.error.english;
  EXPECT_EQ(openDescriptors(), whileOpen);

  device.close();
  EXPECT_FALSE(device.isOpen());
  EXPECT_EQ(openDescriptors(), before);
  device.close();  // closing a closed port does nothing

  auto afterClose = device.open(R"(\\.\Com3)", kMode);
  EXPECT_TRUE(afterClose) << afterClose.error.english;
}

TEST_F(SerialDeviceTest, SecondOpenOfAHeldPortFails) {
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  SerialDevice other(table());
  auto result = other.open(R"(\\.\Com3)", kMode);
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.english.find("in use"), std::string::npos) << result.error.english;

  device.close();
  auto afterRelease = other.open(R"(\\.\Com3)", kMode);
  EXPECT_TRUE(afterRelease) << afterRelease.error.english;
}

TEST_F(SerialDeviceTest, ReadGivesAtMostTheBytesAskedFor) {
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  pty.send("0123456789");
  auto first = device.read(4);
  EXPECT_EQ(first.status, ReadStatus::Ok);
  EXPECT_EQ(first.bytes, "0123");
  auto rest = device.read(100);
  EXPECT_EQ(rest.status, ReadStatus::Ok);
  EXPECT_EQ(rest.bytes, "456789");
  auto none = device.read(0);
  EXPECT_EQ(none.status, ReadStatus::Ok);
  EXPECT_EQ(none.bytes, "");
}

TEST_F(SerialDeviceTest, ReadWithoutDataEndsAtTheTotalTimeOut) {
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  auto start = Clock::now();
  auto result = device.read(100);  // 15 * 100 + 15 ms
  auto elapsed = since(start);
  EXPECT_EQ(result.status, ReadStatus::Ok);
  EXPECT_EQ(result.bytes, "");
  EXPECT_GE(elapsed, 1400ms);
  EXPECT_LT(elapsed, 3000ms);
}

TEST_F(SerialDeviceTest, ReadEndsSoonAfterABurst) {
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  std::thread sender([this] {
    std::this_thread::sleep_for(100ms);
    pty.send("abcdefghij");
    std::this_thread::sleep_for(400ms);  // a separate, later burst
    pty.send("KLM");
  });
  auto start = Clock::now();
  auto first = device.read(100);
  auto elapsed = since(start);
  auto second = device.read(100);
  sender.join();

  EXPECT_EQ(first.status, ReadStatus::Ok);
  EXPECT_EQ(first.bytes, "abcdefghij");
  EXPECT_GE(elapsed, 90ms);
  EXPECT_LT(elapsed, 450ms);  // well before 1515 ms, and before the second burst
  EXPECT_EQ(second.bytes, "KLM");
}

// The 15 ms inter-byte time-out runs from the last byte that came, not from
// the first: bytes 4 ms apart make one read, a burst 30 ms later another.
TEST_F(SerialDeviceTest, InterByteTimeOutCountsFromTheLastByte) {
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  const std::string trickle = "abcdefghijklmnopqrst";  // 20 bytes over 76 ms
  for (int attempt = 0;; ++attempt) {
    std::chrono::milliseconds longestGap{0};
    std::thread sender([&] {
      std::this_thread::sleep_for(50ms);
      auto last = Clock::now();
      for (const char c : trickle) {
        pty.send(std::string(1, c));
        longestGap = std::max(longestGap, since(last));
        last = Clock::now();
        std::this_thread::sleep_for(4ms);
      }
      std::this_thread::sleep_for(30ms);
      pty.send("XYZ");
    });
    const ReadResult first = device.read(100);
    const ReadResult second = device.read(100);
    sender.join();
    // A sender descheduled for most of a time-out proves nothing: again.
    if (longestGap > 10ms && attempt < 3) continue;
    EXPECT_EQ(first.bytes, trickle) << "longest gap " << longestGap.count() << " ms";
    EXPECT_EQ(second.bytes, "XYZ");
    break;
  }
}

// A stream faster than the line (every take as large as the line could
// carry) makes the reads gather longer; when it stops, the read that sees it
// still returns soon, with every byte in order, and a burst after a pause
// longer than those gathers comes in a read of its own.
TEST_F(SerialDeviceTest, AStreamThatStopsEndsItsLastReadSoon) {
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  std::string stream;
  for (int i = 0; stream.size() < 400; ++i) stream += "WK=" + std::to_string(i) + ";";
  Clock::time_point lastSent;
  std::jthread sender([&] {
    for (std::size_t at = 0; at < stream.size(); at += 10) {
      pty.send(stream.substr(at, 10));
      std::this_thread::sleep_for(5ms);
    }
    lastSent = Clock::now();
    std::this_thread::sleep_for(300ms);
    pty.send("END");
  });
  std::string received;
  while (received.size() < stream.size()) {
    const ReadResult chunk = device.read(100);
    ASSERT_EQ(chunk.status, ReadStatus::Ok);
    ASSERT_FALSE(chunk.bytes.empty()) << "after " << received.size() << " bytes";
    EXPECT_LE(chunk.bytes.size(), 100u);
    received += chunk.bytes;
  }
  const auto lastRead = Clock::now();
  const ReadResult after = device.read(100);
  sender.join();
  EXPECT_EQ(received, stream);
  // 15 ms after the last byte, late by one long gather at most; the margin
  // is for a loaded machine.
  EXPECT_LT(lastRead - lastSent, 250ms);
  EXPECT_EQ(after.bytes, "END");
}

// The voluntary context switches of the calling thread so far: how often it
// has gone to sleep and been woken.
long threadWakes() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

// Records at the line's speed with the line quiet between them, as the
// controller sends them a few times a second: once a burst has ended, each
// later one comes whole in a read of its own that sleeps three times (its
// first byte, one gather, the time-out after it), and returns soon after
// its last byte, late by a few bytes' time at most.
TEST_F(SerialDeviceTest, BurstsBetweenQuietLinesCostThreeWakesEach) {
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  const auto byteTime = std::chrono::microseconds(1042);  // 9600 baud, 8N1
  const std::vector<std::string> bursts = {std::string(48, 'a'), std::string(52, 'b'), std::string(50, 'c'),
                                           std::string(49, 'd'), std::string(12, 'e'), std::string(50, 'f')};
  for (int attempt = 0;; ++attempt) {
    std::vector<Clock::time_point> lastSent(bursts.size());
    std::atomic<bool> onTime{true};  // no byte went out a gather's slack late
    std::jthread sender([&] {
      for (std::size_t b = 0; b < bursts.size(); ++b) {
        std::this_thread::sleep_for(150ms);
        const auto start = Clock::now();
        for (std::size_t i = 0; i < bursts[b].size(); ++i) {
          std::this_thread::sleep_until(start + i * byteTime);
          if (Clock::now() - (start + i * byteTime) > 3ms) onTime = false;
          pty.send(bursts[b].substr(i, 1));
        }
        lastSent[b] = Clock::now();
      }
    });
    std::vector<std::string> reads;
    std::vector<long> wakes;
    std::vector<Clock::time_point> returnedAt;
    while (reads.size() < bursts.size()) {
      const long before = threadWakes();
      const ReadResult chunk = device.read(100);
      const auto returned = Clock::now();
      ASSERT_EQ(chunk.status, ReadStatus::Ok);
      if (chunk.bytes.empty()) continue;
      wakes.push_back(threadWakes() - before);
      reads.push_back(chunk.bytes);
      returnedAt.push_back(returned);
    }
    sender.join();
    // A sender that fell behind the line proves nothing: again.
    if (!onTime && attempt < 3) continue;
    ASSERT_EQ(reads, bursts);
    for (std::size_t b = 1; b < bursts.size(); ++b) {
      EXPECT_LE(wakes[b], 3) << "burst " << b;
      // The design's read ends 15 ms after the last byte; this one at most
      // the expected burst's slack later, and the short burst by the time
      // the longer ones take (the margin is for a loaded machine).
      EXPECT_GE(returnedAt[b] - lastSent[b], 15ms) << "burst " << b;
      EXPECT_LT(returnedAt[b] - lastSent[b], b == 4 ? 15ms + 60 * byteTime + 20ms : 15ms + 10 * byteTime + 20ms)
          << "burst " << b;
    }
    break;
  }
}

TEST_F(SerialDeviceTest, WriteSendsExactlyTheText) {
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  EXPECT_EQ(device.write("S"), 1u);
  EXPECT_EQ(pty.receive(), "S");
  EXPECT_EQ(device.write(std::string_view("a\0\x01%", 4)), 4u);
  EXPECT_EQ(pty.receive(), std::string("a\0\x01%", 4));
  EXPECT_EQ(device.write(""), 0u);
}

TEST_F(SerialDeviceTest, WriteGoesThroughWhileAReadIsBlocked) {
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  auto reader = std::async(std::launch::async, [this] { return device.read(100); });
  std::this_thread::sleep_for(100ms);
  auto start = Clock::now();
  EXPECT_EQ(device.write("S"), 1u);
  EXPECT_LT(since(start), 500ms);
  EXPECT_EQ(pty.receive(), "S");
  EXPECT_EQ(reader.get().status, ReadStatus::Ok);
}

TEST_F(SerialDeviceTest, HangUpIsReportedAtOnceAndRepeatedReadsDoNotSpin) {
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  pty.closeMaster();

  auto start = Clock::now();
  auto first = device.read(100);
  EXPECT_EQ(first.status, ReadStatus::HangUp);
  EXPECT_EQ(first.bytes, "");
  EXPECT_LT(since(start), 500ms);

  int calls = 0;
  start = Clock::now();
  while (since(start) < 200ms) {
    EXPECT_EQ(device.read(100).status, ReadStatus::HangUp);
    ++calls;
  }
  EXPECT_GE(calls, 2);   // each read still comes back quickly...
  EXPECT_LE(calls, 60);  // ...but after a pause
  EXPECT_TRUE(device.isOpen());
  EXPECT_EQ(device.write("S"), 0u);
  device.close();
  EXPECT_FALSE(device.isOpen());
}

TEST_F(SerialDeviceTest, CloseWakesABlockedRead) {
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  std::atomic<bool> started{false};
  auto reader = std::async(std::launch::async, [&] {
    started = true;
    return device.read(100);
  });
  while (!started) std::this_thread::yield();
  std::this_thread::sleep_for(100ms);

  auto start = Clock::now();
  device.close();
  auto result = reader.get();
  EXPECT_LT(since(start), 500ms);
  EXPECT_EQ(result.status, ReadStatus::Closed);
  EXPECT_EQ(result.bytes, "");
  EXPECT_FALSE(device.isOpen());
}

// While bytes flow a read sleeps between looks at the line; a close must
// still end it at once rather than when its bytes or time run out (4 s here).
TEST_F(SerialDeviceTest, CloseWakesAReadWhileBytesFlow) {
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    while (!stop) {
      pty.send("x");
      std::this_thread::sleep_for(1ms);
    }
  });
  auto reader = std::async(std::launch::async, [this] { return device.read(SerialDevice::kMaxRead); });
  std::this_thread::sleep_for(100ms);

  auto start = Clock::now();
  device.close();
  auto result = reader.get();
  auto elapsed = since(start);
  stop = true;
  sender.join();
  EXPECT_LT(elapsed, 500ms);
  EXPECT_EQ(result.status, ReadStatus::Closed);
}

TEST_F(SerialDeviceTest, ReopenWhileReadsRunOnAnotherThread) {
  ASSERT_TRUE(device.open(R"(\\.\Com3)", kMode));
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    while (!stop) {
      device.read(100);
      ++reads;
    }
  });
  for (int i = 0; i < 20; ++i) {
    auto result = device.open(R"(\\.\Com3)", kMode);
    ASSERT_TRUE(result) << result.error.english;
    pty.send("x");
    std::this_thread::sleep_for(5ms);
  }
  device.close();
  stop = true;
  reader.join();
  EXPECT_GT(reads.load(), 0);
}

}  // namespace
}  // namespace lotrix::platform
