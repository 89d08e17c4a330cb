// THICOM on Windows, on a COM port that com-peer links to a pseudo-terminal:
// the port field's number opens it, the stop command goes out, and a read
// that the system fails (at the device's seam: wine cannot pull an adapter
// out) is one hang-up report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/com.h"
#include "link/link_probes.h"
#include "platform/serial_device_windows.h"
#include "support/com_peer_client.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using testing::FailureRecorder;
using testing::PortField;
using testing::Recorder;

class WindowsCom : public testing::DeliveryOn {
 protected:
  WindowsCom() {
    connect(com.onRead, reads.doRecord);
    connect(com.onWrite, writes.doRecord);
    connect(com.onFailure, failures.doRecord);
    connect(com.dataPort, field.getText);
    field.set(std::to_string(testing::peerDataPort()));
  }
  ~WindowsCom() override { platform::windows::failReadsWith(0); }
  void open() {
    call(com.doAllowOpen);
    call(com.doOpen);
  }

  testing::PeerControl peer;
  THICOM com;
  Recorder reads, writes;
  FailureRecorder failures;
  PortField field;
};

TEST_F(WindowsCom, TheFieldsNumberOpensTheSystemsPortAndTheStopByteGoesOut) {
  open();
  ASSERT_TRUE(com.isOpen()) << (failures.kept().empty() ? "" : failures.kept()[0].line);
  peer.send("WK=215");
  call(com.doRead, TData(6));
  EXPECT_EQ(reads.take(), std::vector<std::string>{"WK=215"});
  call(com.doWrite, TData("S"));
  EXPECT_EQ(writes.take(), std::vector<std::string>{"1"});
  EXPECT_EQ(peer.take(), "S");
  EXPECT_TRUE(failures.take().empty());
}

TEST_F(WindowsCom, AnAbsentPortIsAFailedOpenThatSaysWhy) {
  field.set("249");
  open();
  EXPECT_FALSE(com.isOpen());
  const auto reports = failures.take();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].line.find("COM249"), std::string::npos) << reports[0].line;
  EXPECT_NE(reports[0].line.find("(is the adapter plugged in?)"), std::string::npos) << reports[0].line;
}

// Any failure of a read ends the connection: one report, with the system's
// message, and the hint only for the errors of a removed adapter.
TEST_F(WindowsCom, AReadThatFailsIsOneHangUpOfItsConnectionThatSaysWhy) {
  struct Case {
    unsigned long error;
    bool removed;
  };
  for (const Case c : {Case{ERROR_ACCESS_DENIED, true}, Case{ERROR_BAD_COMMAND, true}, Case{ERROR_GEN_FAILURE, true},
                       Case{ERROR_DEVICE_REMOVED, true}, Case{ERROR_BROKEN_PIPE, true},
                       Case{ERROR_OPERATION_ABORTED, true}, Case{ERROR_INVALID_PARAMETER, false}}) {
    SCOPED_TRACE(c.error);
    call(com.doClose);
    platform::windows::failReadsWith(0);
    open();
    ASSERT_TRUE(com.isOpen());
    platform::windows::failReadsWith(c.error);
    for (int i = 0; i < 3; ++i) call(com.doRead, TData(100));
    EXPECT_EQ(reads.take(), (std::vector<std::string>{"", "", ""}));
    const auto reports = failures.take();
    ASSERT_EQ(reports.size(), 1u);
    const std::string& line = reports[0].line;
    const std::string port = "COM" + std::to_string(testing::peerDataPort());
    EXPECT_EQ(line.rfind(port + ": the serial line failed: ", 0), 0u) << line;
    EXPECT_NE(line.find(platform::windows::failedRead(c.error).error.english), std::string::npos) << line;
    EXPECT_EQ(line.ends_with(" (is the adapter plugged in?)"), c.removed) << line;
    EXPECT_EQ(reports[0].headline, "Связь с контроллером потеряна.");
    EXPECT_NE(reports[0].detail.find("линия связи оборвалась: "), std::string::npos) << reports[0].detail;
  }
}

}  // namespace
}  // namespace lotrix
