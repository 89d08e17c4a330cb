// The connection panel with the reconnect option: which failures start the
// wait, what ends it, and the connect it makes. The probe of the adapter is
// the test's; the wait's looks are made by hand.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "connection_panel_fixture.h"
#include "core/failure_report.h"
#include "link/link_probes.h"

namespace lotrix {
namespace {

using platform::DeviceList;
using platform::DeviceRecord;
using testing::adapter;

class PanelReconnect : public testing::ConnectionPanelTest {
 protected:
  void SetUp() override {
    reconnectOption = true;
    ConnectionPanelTest::SetUp();
    devices = DeviceList{adapter(3)};
    call(panel->in(ConnectionPanel::kDiscoveryIn));
  }
  PortReconnect& reconnect() { return inner().reconnect(); }
  std::int32_t connection() { return testing::readFrom(panel->data(ConnectionPanel::kConnectionData)).toInt(); }
  void opened() { call(panel->in(ConnectionPanel::kPortOpenedIn), TData(connection())); }
  // The live connection fails; the panel is back in Disconnected.
  void fails() {
    call(panel->in(ConnectionPanel::kPortFailedIn), FailureReport{connection(), "line", "headline", "detail"}.toData());
    ASSERT_TRUE(testing::processEventsUntil([&] { return showsDisconnected(); }));
  }
  // Connected on port 3, the port opened, then the line hung up.
  void hangUp() {
    press();
    opened();
    fails();
  }
};

TEST_F(PanelReconnect, AfterAHangUpConnectsTheSamePortOnceItsAdapterIsBack) {
  hangUp();
  ASSERT_TRUE(reconnect().waiting());
  reconnect().look();
  EXPECT_TRUE(showsDisconnected());
  // Waiting holds the field: a new adapter is not proposed over the number.
  devices = DeviceList{adapter(5)};
  listing = {"ttyUSB1"};
  inner().hotPlugProposal().look();
  EXPECT_EQ(portNumber(), "3");

  adapterBack = true;
  firings.clear();
  reconnect().look();
  EXPECT_TRUE(showsConnected());
  EXPECT_FALSE(reconnect().waiting());
  EXPECT_EQ(probed, (std::vector<std::int32_t>{3, 3}));
  ASSERT_EQ(firings.size(), 1u);
  EXPECT_EQ(firings[0].output, 0) << "connects as a press does";
  EXPECT_EQ(firings[0].portNumber, "3");
  EXPECT_EQ(connection(), 2) << "a new connection";
}

TEST_F(PanelReconnect, NoWaitAfterAFailedFirstOpenOrADisconnect) {
  press();
  fails();  // never opened
  EXPECT_FALSE(reconnect().waiting());
  press();
  opened();
  press();  // the user's disconnect
  EXPECT_TRUE(showsDisconnected());
  EXPECT_FALSE(reconnect().waiting());
}

TEST_F(PanelReconnect, AClickOrAnotherNumberEndsTheWait) {
  hangUp();
  press();
  EXPECT_FALSE(reconnect().waiting());
  EXPECT_TRUE(showsConnected()) << "the click itself connects as ever";
  press();

  hangUp();
  ASSERT_TRUE(reconnect().waiting());
  field()->lineEdit()->selectAll();
  QTest::keyClicks(field()->lineEdit(), "4");
  adapterBack = true;
  inner().hotPlugProposal().look();  // held while waiting: the looks pause
  ASSERT_FALSE(inner().hotPlugProposal().looking());
  reconnect().look();
  EXPECT_FALSE(reconnect().waiting());
  EXPECT_TRUE(showsDisconnected());
  EXPECT_TRUE(inner().hotPlugProposal().looking()) << "the field is free again";
}

TEST_F(PanelReconnect, ItsOwnConnectThatCannotOpenWaitsAgain) {
  hangUp();
  adapterBack = true;
  reconnect().look();
  ASSERT_TRUE(showsConnected());
  fails();  // back, but not yet to be opened (busy, say)
  EXPECT_TRUE(reconnect().waiting());
}

// A port back but held by another program: the first failed open is told
// (the box and its stderr line), the tries after it say nothing while the
// reason stays the same, and a new reason is told again. The status text
// gives the reason; stderr says once that the adapter is back and does not
// announce the wait again.
TEST_F(PanelReconnect, APortBackThatCannotBeOpenedIsToldOnceForEachReason) {
  testing::Recorder status;
  connect(panel->out(ConnectionPanel::kStatusOut), status.doRecord);
  ::testing::internal::CaptureStderr();
  hangUp();
  adapterBack = true;
  const std::vector<std::pair<std::string, std::string>> tries = {
      {"COM3: busy", "порт занят"}, {"COM3: busy", "порт занят"}, {"COM3: busy", "порт занят"},
      {"COM3: not a serial port", "не последовательный порт"}, {"COM3: not a serial port", "не последовательный порт"}};
  for (const auto& [line, detail] : tries) {
    reconnect().look();
    ASSERT_TRUE(showsConnected());
    call(panel->in(ConnectionPanel::kPortFailedIn), FailureReport{connection(), line, "headline", detail}.toData());
    ASSERT_TRUE(testing::processEventsUntil([&] { return showsDisconnected(); }));
    ASSERT_TRUE(reconnect().waiting()) << line;
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  std::vector<std::string> told;
  for (const FailureReport& report : shown.kept()) told.push_back(report.line);
  EXPECT_EQ(told, (std::vector<std::string>{"line", "COM3: busy", "COM3: not a serial port"}));
  const auto times = [&](const std::string& text) {
    std::size_t n = 0;
    for (auto at = said.find(text); at != std::string::npos; at = said.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(times("waiting for the adapter"), 1u) << said;
  EXPECT_EQ(times("the adapter is back"), 1u) << said;
  EXPECT_EQ(status.texts().back(),
            "Ожидание адаптера COM3… не открывается: не последовательный порт. «Подключить» — подключиться сейчас");

  // Opened at last, then unplugged again: the next wait tells all afresh.
  reconnect().look();
  opened();
  ::testing::internal::CaptureStderr();
  fails();
  reconnect().look();
  call(panel->in(ConnectionPanel::kPortFailedIn), FailureReport{connection(), "COM3: busy", "h", "d"}.toData());
  ASSERT_TRUE(testing::processEventsUntil([&] { return showsDisconnected(); }));
  const std::string again = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(again.find("waiting for the adapter"), std::string::npos) << again;
  EXPECT_NE(again.find("the adapter is back"), std::string::npos) << again;
  ASSERT_EQ(shown.kept().size(), 5u);
  EXPECT_EQ(shown.kept().back().line, "COM3: busy");
}

TEST(PortReconnectOption, OffItNeverWaits) {
  PortReconnect off(false, [](std::int32_t) { return true; });
  call(off.doOpened, TData(std::int32_t{1}));
  call(off.doFailed, FailureReport{1, "line", "headline", "detail"}.toData());
  EXPECT_FALSE(off.waiting());
}

}  // namespace
}  // namespace lotrix
