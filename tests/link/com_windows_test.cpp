// THICOM on Windows, on a COM port that com-peer links to a pseudo-terminal:
// the port field's number opens it, the stop command goes out, and the
// errors the system gives for an adapter pulled out mid-read (at the
// device's seam: wine cannot pull one out) are one hang-up report.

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

TEST_F(WindowsCom, AnAdapterPulledOutMidReadIsOneHangUpOfItsConnection) {
  for (unsigned long error : {ERROR_ACCESS_DENIED, ERROR_BAD_COMMAND, ERROR_GEN_FAILURE, ERROR_DEVICE_REMOVED}) {
    SCOPED_TRACE(error);
    call(com.doClose);
    platform::windows::failReadsWith(0);
    open();
    ASSERT_TRUE(com.isOpen());
    platform::windows::failReadsWith(error);
    for (int i = 0; i < 3; ++i) call(com.doRead, TData(100));
    EXPECT_EQ(reads.take(), (std::vector<std::string>{"", "", ""}));
    const auto reports = failures.take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].line.find("hung up"), std::string::npos) << reports[0].line;
  }
}

}  // namespace
}  // namespace lotrix
