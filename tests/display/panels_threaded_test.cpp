// Records decoded on a worker thread, as the acquisition cycle does: the
// readouts, the button and the lamp change on the GUI thread, in order.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <string>
#include <thread>
#include <vector>

#include "panels_fixture.h"
#include "ui/gui_thread.h"

namespace lotrix {
namespace {

using testing::ControlPanelTest;
using testing::processEventsUntil;

using FromTheWorker = ControlPanelTest;

TEST_F(FromTheWorker, ReadoutsShowEveryRecordOnTheGuiThreadInOrder) {
  constexpr int kRecords = 300;
  std::vector<std::vector<std::string>> seen;
  bool allOnGuiThread = true;
  QWidget* frame = panel().widget();
  connectPort();
  std::thread worker([&] {
    for (int i = 0; i < kRecords; ++i) {
      const std::string n = std::to_string(i);
      record("WK=" + n + "VP=v" + n + "RL=" + n + "hG=0SrSR=m" + n + "WP=p" + n + "WT=" + n +
             "GSO=1SN=" + n + "END");
      // Queued behind the readouts' own hand-overs of this record.
      runOnGui(frame, [&] {
        allOnGuiThread = allOnGuiThread && onGuiThread();
        seen.push_back(readoutTexts());
      });
    }
  });
  // The GUI thread waits for the worker as it does when it joins it; only
  // then does its event loop run the hand-overs.
  worker.join();
  EXPECT_EQ(readoutTexts(), std::vector<std::string>(7, ""))
      << "nothing touches a readout before the GUI thread runs";
  EXPECT_FALSE(panel().stopButton.widget()->isEnabled());
  ASSERT_TRUE(processEventsUntil([&] { return seen.size() == kRecords; }));
  EXPECT_TRUE(allOnGuiThread);
  for (int i = 0; i < kRecords; ++i) {
    const std::string n = std::to_string(i);
    ASSERT_EQ(seen[i], (std::vector<std::string>{n, n, "p" + n, "m" + n, n, n, "v" + n})) << i;
  }
  // Every record ended with "O=": the button is enabled, the lamp lit.
  EXPECT_TRUE(panel().stopButton.widget()->isEnabled());
  EXPECT_TRUE(panel().processLamp.isOn());
  // The graph outputs fired on the worker, in the decoder's order.
  ASSERT_EQ(log.entries.size(), 4u * kRecords);
  EXPECT_EQ(log.entries[4 * 7], "0:7");
  EXPECT_EQ(log.entries[4 * 7 + 3], "6:7");
}

// Records framed on a worker make the readouts live; a disconnect while
// that worker's hand-overs still wait leaves them stale, however the two
// interleave. (Records without fields: none of the panel's outputs fires
// on the worker while the GUI thread's disconnect fires one.)
TEST_F(FromTheWorker, ADisconnectWinsOverTheLiveMarkOfRecordsStillOnTheirWay) {
  const auto live = [&] { return thermocouple().widget()->isEnabled() && firmware().widget()->isEnabled(); };
  const std::string empty = "END";
  connectPort();
  std::thread first([&] { record(empty); });
  first.join();
  ASSERT_TRUE(processEventsUntil(live));

  panel().connectionPanel.inner().connectButton().widget()->click();  // disconnect
  ASSERT_FALSE(live());
  connectPort();
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) record(empty);
  });
  // The disconnect comes while the worker frames records of the new connection.
  panel().connectionPanel.inner().connectButton().widget()->click();
  worker.join();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(live());
}

}  // namespace
}  // namespace lotrix
