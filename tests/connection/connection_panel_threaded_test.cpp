// The connection panel told from another thread that the port failed: the
// report never waits, and the panel returns to Disconnected on the GUI thread
// only while the connection the report came from is still the live one.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "connection_panel_fixture.h"

namespace lotrix {
namespace {

using testing::ConnectionPanelTest;
using testing::processEventsUntil;
using testing::readFrom;

using PortFailure = ConnectionPanelTest;

// Runs `work` on a thread of its own and says whether it ended in time; the
// GUI thread meanwhile runs no event loop, so a report that waited for it
// would not end.
template <class Work>
bool endsWithoutTheGuiThread(Work work) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::thread worker([&] {
    work();
    done.set_value();
  });
  const bool ended = finished.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  if (!ended) QCoreApplication::processEvents();  // let a waiting worker go before the join
  worker.join();
  return ended;
}

TEST_F(PortFailure, WhileConnectedDisconnectsOnceOnTheGuiThread) {
  call(panel->in(ConnectionPanel::kDiscoveryIn));
  QTest::keyClicks(field()->lineEdit(), "4");
  press();
  ASSERT_TRUE(showsConnected());

  // The worker reads the port number, fails to open it and says so.
  std::string number;
  ASSERT_TRUE(endsWithoutTheGuiThread([&] {
    number = readFrom(panel->data(ConnectionPanel::kPortTextData)).toStr();
    call(panel->in(ConnectionPanel::kPortFailedIn), failureOf(1));
  }));
  EXPECT_EQ(number, "4");
  EXPECT_TRUE(showsConnected()) << "the transition waits for the GUI thread";

  ASSERT_TRUE(processEventsUntil([&] { return showsDisconnected(); }));
  QCoreApplication::processEvents();
  ASSERT_EQ(firings.size(), 2u);
  EXPECT_EQ(firings[1].output, 1);
  EXPECT_EQ(count(1), 1);
  EXPECT_EQ(shown.count(), 1u);
  EXPECT_EQ(portNumber(), "4");
}

TEST_F(PortFailure, WhileDisconnectedChangesNothing) {
  ASSERT_TRUE(endsWithoutTheGuiThread([&] { call(panel->in(ConnectionPanel::kPortFailedIn), failureOf(0)); }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(showsDisconnected());
  EXPECT_TRUE(firings.empty());
}

TEST_F(PortFailure, TwoReportsMakeOneTransition) {
  press();
  // The worker's failed open and the timer's hang-up, both before the GUI
  // thread has run either.
  ASSERT_TRUE(endsWithoutTheGuiThread([&] {
    call(panel->in(ConnectionPanel::kPortFailedIn), failureOf(1));
    call(panel->in(ConnectionPanel::kPortFailedIn), failureOf(1));
  }));
  ASSERT_TRUE(processEventsUntil([&] { return showsDisconnected(); }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(showsDisconnected());
  EXPECT_EQ(count(0), 1);
  EXPECT_EQ(count(1), 1);
  EXPECT_EQ(shown.count(), 1u);
}

TEST_F(PortFailure, AReportOvertakenByTheUsersDisconnectDoesNotReconnect) {
  press();
  ASSERT_TRUE(endsWithoutTheGuiThread([&] { call(panel->in(ConnectionPanel::kPortFailedIn), failureOf(1)); }));
  press();  // the user disconnects before the report has reached the GUI thread
  ASSERT_TRUE(showsDisconnected());
  QCoreApplication::processEvents();
  EXPECT_TRUE(showsDisconnected());
  EXPECT_EQ(count(0), 1);
  EXPECT_EQ(count(1), 1);
  EXPECT_EQ(shown.count(), 0u);
}

TEST_F(PortFailure, ALateReportOfAnEarlierConnectionLeavesTheNewOneConnected) {
  press();
  ASSERT_TRUE(endsWithoutTheGuiThread([&] { call(panel->in(ConnectionPanel::kPortFailedIn), failureOf(1)); }));
  // Disconnect and connect again before the report has reached the GUI thread.
  press();
  press();
  ASSERT_TRUE(showsConnected());
  QCoreApplication::processEvents();
  EXPECT_TRUE(showsConnected());
  EXPECT_EQ(count(1), 1);
  EXPECT_EQ(shown.count(), 0u);
}

TEST_F(PortFailure, AReportPendingWhenThePanelGoesIsDropped) {
  press();
  ASSERT_TRUE(endsWithoutTheGuiThread([&] { call(panel->in(ConnectionPanel::kPortFailedIn), failureOf(1)); }));
  panel.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(count(1), 0);
}

}  // namespace
}  // namespace lotrix
