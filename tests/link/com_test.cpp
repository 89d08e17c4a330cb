#include "link/com.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/hand_over_batch.h"
#include "link/link_probes.h"
#include "support/pty_pair.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using testing::FailureRecorder;
using testing::PortField;
using testing::PtyPair;
using testing::Recorder;
using testing::since;
using testing::stderrLines;
using Clock = std::chrono::steady_clock;

// The descriptor number this process has open on `path`; -1 when none.
int descriptorOn(const std::string& path) {
  for (auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error) == path) return std::stoi(entry.path().filename());
  }
  return -1;
}

int openDescriptors() {
  int count = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// COM1 and COM3 are ptys held by the test; COM5 names a missing device.
class ComTest : public testing::DeliveryOn {
 protected:
  ComTest() {
    connect(com.onRead, reads.doRecord);
    connect(com.onWrite, writes.doRecord);
    connect(com.onFailure, failures.doRecord);
    connect(com.onOpen, opens.doRecord);
    connect(com.dataPort, field.getText);
    field.set("3");
  }

  platform::SerialDevice::PortTableSource table() {
    return testing::portTable({"LOTRIX_COM1=" + pty1.slavePath(), "LOTRIX_COM3=" + pty3.slavePath(),
                               "LOTRIX_COM5=/dev/lotrix-missing"});
  }
  void open() {
    call(com.doAllowOpen);
    call(com.doOpen);
  }
  void read(std::int32_t n) { call(com.doRead, TData(n)); }

  PtyPair pty1;
  PtyPair pty3;
  THICOM com{table()};
  Recorder reads, writes, opens;
  FailureRecorder failures;
  PortField field;
};

TEST(ComNames, DevicePathAndModeStringAreBuiltAsTheWindowsCallsExpect) {
  EXPECT_EQ(THICOM::devicePath(3), R"(\\.\Com3)");
  EXPECT_EQ(THICOM::devicePath(12), R"(\\.\Com12)");
  EXPECT_EQ(THICOM::devicePath(0), R"(\\.\Com0)");
  EXPECT_EQ(THICOM::modeString(9600, 0), "baud=9600 parity=N data=8 stop=1 octs=off");
  EXPECT_EQ(THICOM::modeString(19200, 2), "baud=19200 parity=E data=8 stop=1 octs=off");
}

TEST_F(ComTest, OpensThePortTheFieldNamesOrPortOneWhenThePointHasNoValue) {
  enum class Field { Text3, NoValue, Unlinked };
  struct Case {
    Field field;
    PtyPair* expected;
    PtyPair* other;
  };
  THICOM unlinked(table());
  Recorder unlinkedWrites;
  connect(unlinked.onWrite, unlinkedWrites.doRecord);

  for (const Case& c : {Case{Field::Text3, &pty3, &pty1}, Case{Field::NoValue, &pty1, &pty3},
                        Case{Field::Unlinked, &pty1, &pty3}}) {
    THICOM& port = c.field == Field::Unlinked ? unlinked : com;
    if (c.field == Field::NoValue) field.setNoValue();
    call(port.doAllowOpen);
    call(port.doOpen);
    ASSERT_TRUE(port.isOpen());

    termios tio{};  // the master reports the line settings of the mode string
    ASSERT_EQ(tcgetattr(c.expected->master(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), B9600);
    EXPECT_EQ(tio.c_cflag & (CSIZE | CSTOPB | PARENB | CRTSCTS), tcflag_t(CS8));

    call(port.doWrite, TData("S"));
    EXPECT_EQ(c.expected->receive(), "S");  // exactly one byte, no terminator
    EXPECT_EQ(c.other->receive(50ms), "");
    call(port.doClose);
  }
  EXPECT_EQ(writes.texts(), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(unlinkedWrites.texts(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(failures.count(), 0u);
}

// Port 4294967299 is 2^32 + 3: a wrap-around would open COM3, which is there.
TEST_F(ComTest, AFailedOpenLeavesThePortClosedAndReportsWhyNamingLinuxDevices) {
  struct Case {
    const char* field;
    std::vector<const char*> lineMentions;
  };
  const Case cases[] = {
      {"", {"no port number given"}},
      {"abc", {"\"abc\" is not a port number"}},
      {" COM5 ", {"COM5", "/dev/lotrix-missing"}},  // the port it evidently names
      {"0", {"COM0 is not a valid port number"}},
      {"-3", {"COM-3 is not a valid port number"}},
      {"4294967299", {"COM4294967299 is not a valid port number"}},
      {"2147483648", {"COM2147483648 is not a valid port number"}},
      {"-99999999999", {"COM-99999999999 is not a valid port number"}},
      {"5", {"COM5", "/dev/lotrix-missing", "No such file or directory"}},
      {"4", {"COM4", "not in the port table"}},
  };
  for (const Case& c : cases) {
    field.set("3");
    open();  // a failed open also ends an open port
    ASSERT_TRUE(com.isOpen());
    field.set(c.field);
    auto lines = stderrLines([&] { call(com.doOpen); });
    EXPECT_FALSE(com.isOpen()) << c.field;
    EXPECT_TRUE(lines.empty()) << "the receiver tells the user, not the port";
    auto reports = failures.take();
    ASSERT_EQ(reports.size(), 1u) << c.field;
    EXPECT_GT(reports[0].connection, 0) << c.field;
    EXPECT_EQ(reports[0].line.rfind("cannot open the serial port: ", 0), 0u) << reports[0].line;
    EXPECT_EQ(reports[0].line.find(R"(\\.\)"), std::string::npos) << reports[0].line;
    EXPECT_FALSE(reports[0].headline.empty());
    for (const char* part : c.lineMentions) {
      EXPECT_NE(reports[0].line.find(part), std::string::npos) << reports[0].line;
    }
  }
  EXPECT_EQ(pty3.receive(0ms), "");
  // Nothing happens on a port that did not open.
  read(10);
  call(com.doWrite, TData("S"));
  EXPECT_EQ(reads.count(), 0u);
  EXPECT_EQ(writes.count(), 0u);
  EXPECT_EQ(failures.count(), 0u);
}

TEST_F(ComTest, TheLargestPortNumberIsTriedAndPlusSignsAndLeadingZerosCount) {
  for (const char* text : {"+3", "0003", "3x"}) {
    field.set(text);
    open();
    EXPECT_TRUE(com.isOpen()) << text;
  }
  field.set("2147483647");
  open();
  auto reports = failures.take();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].line.find("COM2147483647: not in the port table"), std::string::npos) << reports[0].line;
}

TEST_F(ComTest, ReportsCarryTheConnectionTheyCameFrom) {
  PortField connection;
  connect(com.dataConnection, connection.getText);
  connection.set("7");
  field.set("5");
  open();
  connection.set("8");
  call(com.doOpen);  // still connection 7: only an allowance starts a new one
  open();
  field.set("3");
  open();
  auto reports = failures.take();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].connection, 7);
  EXPECT_EQ(reports[1].connection, 7);
  EXPECT_EQ(reports[2].connection, 8);
  EXPECT_EQ(opens.take(), std::vector<std::string>{"8"});
}

TEST_F(ComTest, ReopenReleasesTheFirstDescriptorAndAHeldPortCannotBeOpened) {
  const int before = openDescriptors();
  open();
  ASSERT_TRUE(com.isOpen());
  const int whileOpen = openDescriptors();
  call(com.doOpen);  // the lock would refuse it if the first descriptor were still held
  EXPECT_TRUE(com.isOpen());
  EXPECT_EQ(openDescriptors(), whileOpen);

  THICOM other(table());
  FailureRecorder otherFailures;
  connect(other.onFailure, otherFailures.doRecord);
  connect(other.dataPort, field.getText);
  call(other.doAllowOpen);
  call(other.doOpen);
  EXPECT_FALSE(other.isOpen());
  auto reports = otherFailures.take();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].line.find("in use"), std::string::npos) << reports[0].line;

  call(com.doClose);
  EXPECT_FALSE(com.isOpen());
  EXPECT_EQ(openDescriptors(), before);
  call(com.doClose);  // closing a closed port does nothing
}

TEST_F(ComTest, OpenDoesNothingUnlessAllowedSinceTheLastClose) {
  auto lines = stderrLines([&] {
    call(com.doOpen);
    EXPECT_FALSE(com.isOpen());
    open();
    EXPECT_TRUE(com.isOpen());
    call(com.doClose);
    call(com.doOpen);  // the close withdrew the allowance
    EXPECT_FALSE(com.isOpen());
    field.set("");  // not even a failing open is tried
    call(com.doOpen);
  });
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(failures.count(), 0u);
  field.set("3");
  open();
  EXPECT_TRUE(com.isOpen());
}

TEST_F(ComTest, ReadAsksForAtMost4096BytesAndTreatsNegativeCountsAsHuge) {
  for (std::int32_t asked : {5000, -1}) {
    SCOPED_TRACE(asked);
    open();
    const std::string sent(5000, 'x');
    std::thread sender([&] { pty3.send(sent); });  // may wait for the reader to take bytes
    read(asked);
    read(asked);
    sender.join();
    auto chunks = reads.take();
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].size(), 4096u);
    EXPECT_EQ(chunks[0].size() + chunks[1].size(), sent.size());
    call(com.doClose);
  }
}

TEST_F(ComTest, ReadDeliversTheBytesAnEmptyStringOnTimeOutAndNothingWhenClosed) {
  read(100);  // never opened
  open();
  pty3.send(std::string("WK=\0\x01%", 6));
  read(100);
  read(10);  // nothing comes: an empty chunk after the time-out
  call(com.doClose);
  read(100);
  EXPECT_EQ(reads.take(), (std::vector<std::string>{std::string("WK=\0\x01%", 6), ""}));
}

TEST_F(ComTest, WriteOnAClosedPortFiresNothing) {
  call(com.doWrite, TData("S"));
  open();
  call(com.doClose);
  call(com.doWrite, TData("S"));
  EXPECT_EQ(writes.count(), 0u);
  EXPECT_EQ(pty3.receive(50ms), "");
}

TEST_F(ComTest, AStopWriteThatDoesNotGoOutIsAFailureOfItsConnection) {
  open();
  call(com.doWrite, TData("S"));
  EXPECT_EQ(pty3.receive(), "S");
  EXPECT_EQ(failures.count(), 0u);

  pty3.closeMaster();  // the adapter is gone: the write cannot go out
  call(com.doWrite, TData("S"));
  EXPECT_EQ(writes.take(), (std::vector<std::string>{"1", "0"}));
  auto reports = failures.take();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].connection, 1);
  EXPECT_NE(reports[0].line.find("COM3 (" + pty3.slavePath() + "): the stop command did not reach the controller"),
            std::string::npos)
      << reports[0].line;
  EXPECT_TRUE(com.isOpen());  // until the panel's transition closes it
}

TEST_F(ComTest, HangUpGivesEmptyChunksAndIsReportedOncePerConnection) {
  open();
  pty3.closeMaster();
  for (int i = 0; i < 3; ++i) read(100);
  EXPECT_EQ(reads.take(), (std::vector<std::string>{"", "", ""}));
  auto reports = failures.take();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].connection, 1);
  EXPECT_NE(reports[0].line.find("COM3 (" + pty3.slavePath() + ")"), std::string::npos) << reports[0].line;
  EXPECT_NE(reports[0].line.find("hung up"), std::string::npos) << reports[0].line;
  EXPECT_TRUE(com.isOpen());  // until the panel's transition closes it

  // A new connection that hangs up is reported again, with its own number.
  call(com.doClose);
  field.set("1");
  open();
  ASSERT_TRUE(com.isOpen());
  pty1.closeMaster();
  read(100);
  reports = failures.take();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].connection, 2);
}

// Runs an action when its input fires, the way a handler downstream would.
class OnEvent : NonCopyable {
 public:
  explicit OnEvent(std::function<void(TData&)> action) : action_(std::move(action)) {}
  Input doRun = input<&OnEvent::run>(this);

 private:
  void run(TData& data) { action_(data); }
  std::function<void(TData&)> action_;
};

// The hang-up's own empty chunk may end that connection and start another
// before the read reports the hang-up (a disconnect and connect from within
// its chain): the hang-up belongs to the closed connection, and the new one
// gets no report of it.
TEST_F(ComTest, AHangUpOfAConnectionClosedWithinItsOwnChunkIsNotReported) {
  THICOM port{table()};  // its read event goes to the handler below
  bool reopened = false;
  OnEvent reopen([&](TData& chunk) {
    if (reopened || !chunk.toStr().empty()) return;
    reopened = true;
    call(port.doClose);
    field.set("1");
    call(port.doAllowOpen);
    call(port.doOpen);
  });
  connect(port.onRead, reopen.doRun);
  connect(port.onFailure, failures.doRecord);
  connect(port.onOpen, opens.doRecord);
  connect(port.dataPort, field.getText);
  call(port.doAllowOpen);
  call(port.doOpen);
  ASSERT_TRUE(port.isOpen());

  pty3.closeMaster();
  call(port.doRead, TData(100));
  EXPECT_TRUE(reopened);
  EXPECT_TRUE(port.isOpen());  // the new connection, on COM1
  EXPECT_TRUE(failures.take().empty());
  EXPECT_EQ(opens.take(), (std::vector<std::string>{"1", "2"}));

  pty1.closeMaster();  // its own hang-up is reported, with its number
  call(port.doRead, TData(100));
  const auto reports = failures.take();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].connection, 2);
}

// Whether a hand-over batch is open on the thread where an event fires.
class BatchProbe : NonCopyable {
 public:
  Input doSee = input<&BatchProbe::see>(this);
  std::vector<bool> seen;

 private:
  void see(TData&) { seen.push_back(HandOverBatch::isOpen()); }
};

// What the events of one read change in the window goes to the GUI thread in
// one piece: they fire inside a hand-over batch, closed when the read ends.
TEST_F(ComTest, TheEventsOfAReadFireInsideAHandOverBatch) {
  THICOM port{table()};
  BatchProbe probe;
  connect(port.onRead, probe.doSee);
  connect(port.onFailure, probe.doSee);
  connect(port.dataPort, field.getText);
  call(port.doAllowOpen);
  call(port.doOpen);
  pty3.send("WK=1");
  call(port.doRead, TData(100));
  pty3.closeMaster();
  stderrLines([&] { call(port.doRead, TData(100)); });  // a chunk, then the failure
  EXPECT_EQ(probe.seen, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(HandOverBatch::isOpen());
}

// A read the device fails (not a hang-up) still delivers its empty chunk,
// so the frame assembler's processed event keeps the timer going; it is no
// failure of the connection. The port's descriptor is swapped for one that
// polls readable and fails every read.
TEST_F(ComTest, AFailedReadDeliversAnEmptyChunk) {
  open();
  const int fd = descriptorOn(pty3.slavePath());
  ASSERT_GE(fd, 0);
  const int failing = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // read: EISDIR
  ASSERT_GE(failing, 0);
  ASSERT_EQ(::dup2(failing, fd), fd);
  ::close(failing);

  const auto lines = stderrLines([&] {
    read(100);
    read(100);
  });
  EXPECT_EQ(reads.take(), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(failures.count(), 0u);
  EXPECT_TRUE(lines.empty());
  call(com.doClose);
  EXPECT_EQ(descriptorOn("/"), -1);  // the swapped descriptor went with the port
}

TEST_F(ComTest, CloseWakesAReadBlockedOnAnotherThreadWhichDeliversNothing) {
  open();
  auto reader = std::async(std::launch::async, [&] { read(100); });  // 1515 ms without data
  std::this_thread::sleep_for(100ms);
  const auto start = Clock::now();
  call(com.doClose);
  reader.get();
  EXPECT_LT(since(start), 1000ms);
  EXPECT_FALSE(com.isOpen());
  EXPECT_EQ(reads.count(), 0u);
}

}  // namespace
}  // namespace lotrix
