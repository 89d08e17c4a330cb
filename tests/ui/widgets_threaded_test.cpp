// The widget elements fed from other threads: changes reach the widgets on
// the GUI thread in order, and the combo box answers its text without the
// GUI thread.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/cp1251.h"
#include "core/hand_over_batch.h"
#include "elements/probes.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/gui_thread.h"
#include "ui/label.h"
#include "ui/led.h"
#include "widget_test_support.h"

namespace lotrix {
namespace {

using testing::processEventsUntil;
using testing::readFrom;
using testing::WidgetTest;

using FromAnotherThread = WidgetTest;

TEST_F(FromAnotherThread, LabelTextsArriveOnTheGuiThreadInOrder) {
  THILabel readout(host.get(), {.bounds = {.width = 176, .height = 35}});
  constexpr int kValues = 500;
  // After each text the worker asks the GUI thread what the label shows; the
  // hand-over keeps the order of one thread's calls.
  std::vector<std::string> seen;
  bool allOnGuiThread = true;
  StaticText* label = readout.widget();
  std::thread worker([&] {
    for (int i = 0; i < kValues; ++i) {
      call(readout.doText, TData(std::to_string(i) + " Режим"_cp.data()));
      runOnGui(label, [&] {
        allOnGuiThread = allOnGuiThread && onGuiThread();
        seen.push_back(readout.text());
      });
    }
  });
  worker.join();
  EXPECT_TRUE(seen.empty()) << "nothing touches the label before the GUI thread runs";
  ASSERT_TRUE(processEventsUntil([&] { return seen.size() == kValues; }));
  EXPECT_TRUE(allOnGuiThread);
  for (int i = 0; i < kValues; ++i) {
    ASSERT_EQ(seen[i], std::to_string(i) + std::string(" Режим"_cp)) << i;
  }
}

TEST_F(FromAnotherThread, ComboBoxTextIsReadWhileTheGuiThreadIsBlocked) {
  THIComboBox port(host.get(), {.bounds = {.left = 25, .top = 34, .width = 170, .height = 21}});
  call(port.doText, TData("3"));
  std::promise<std::string> answer;
  std::future<std::string> read = answer.get_future();
  // The worker reads the port field while the GUI thread waits for it, as
  // the GUI thread does when it joins the worker.
  std::thread worker([&] { answer.set_value(readFrom(port.getText).toStr()); });
  const bool ready = read.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  worker.join();
  ASSERT_TRUE(ready) << "the read waited for the GUI thread";
  EXPECT_EQ(read.get(), "3");

  // A user's edit is what the next read gets.
  port.widget()->lineEdit()->setText(QStringLiteral("12"));
  std::string later;
  std::thread again([&] { later = readFrom(port.getText).toStr(); });
  again.join();
  EXPECT_EQ(later, "12");
}

TEST_F(FromAnotherThread, ComboBoxAndButtonInputsArriveInOrder) {
  THIComboBox port(host.get(), {.bounds = {.left = 25, .top = 34, .width = 170, .height = 21}});
  THIButton button(host.get(), {.caption = "Подключить"_cp});
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) {
      call(port.doText, TData(i));
      call(port.doEnabled, TData(i % 2));
      call(button.doCaption, TData(i));
      call(button.doEnabled, TData(i % 2));
    }
  });
  worker.join();
  ASSERT_TRUE(processEventsUntil([&] { return port.text() == "199"; }));
  EXPECT_EQ(port.widget()->lineEdit()->text(), QStringLiteral("199"));
  EXPECT_TRUE(port.widget()->isEnabled());
  EXPECT_EQ(button.widget()->text(), QStringLiteral("199"));
  EXPECT_TRUE(button.widget()->isEnabled());
}

TEST_F(FromAnotherThread, LampTogglesFromTwoThreadsKeepTheCount) {
  THILED lamp(host.get(), {.bounds = {.width = 20, .height = 20}});
  testing::PaintCounter paints(lamp.widget());
  showHost();
  constexpr int kToggles = 1001;  // odd in total: the lamp ends on
  std::thread a([&] {
    for (int i = 0; i < kToggles / 2; ++i) call(lamp.doToggle);
  });
  std::thread b([&] {
    for (int i = 0; i < kToggles - kToggles / 2; ++i) call(lamp.doToggle);
  });
  a.join();
  b.join();
  EXPECT_TRUE(lamp.isOn());
  paints.count = 0;
  ASSERT_TRUE(processEventsUntil([&] { return paints.count > 0; }));
}

// What the widgets already show, set again from the worker, repaints
// nothing; so does a change and its undoing within one batch (STOP disabled
// and enabled again, the lamp off and on, as a record with "hG=" and "O="
// does).
TEST_F(FromAnotherThread, ValuesTheWidgetsAlreadyShowRepaintNothing) {
  THILabel readout(host.get(), {.bounds = {.width = 176, .height = 35}, .text = "215"_cp});
  THIButton stop(host.get(), {.bounds = {.top = 40, .width = 75, .height = 25},
                              .caption = "STOP"_cp});
  THILED lamp(host.get(), {.bounds = {.top = 80, .width = 20, .height = 20}});
  THILabel other(host.get(), {.bounds = {.top = 120, .width = 176, .height = 35}});
  call(lamp.doOn);
  showHost();
  ASSERT_TRUE(processEventsUntil([&] { return pendingGuiCalls() == 0; }));
  QCoreApplication::processEvents();
  testing::PaintCounter readoutPaints(readout.widget()), stopPaints(stop.widget()),
      lampPaints(lamp.widget()), otherPaints(other.widget());

  std::thread worker([&] {
    call(readout.doText, TData("215"));
    call(stop.doCaption, TData("STOP"));
    call(stop.doEnabled, TData(1));
    call(lamp.doOn);
    const HandOverBatch batch;
    call(stop.doEnabled, TData(0));
    call(lamp.doOff);
    call(lamp.doOn);
    call(stop.doEnabled, TData(1));
    call(other.doText, TData("changed"));
  });
  worker.join();
  ASSERT_TRUE(processEventsUntil([&] { return otherPaints.count > 0; }));
  EXPECT_EQ(readoutPaints.count, 0);
  EXPECT_EQ(stopPaints.count, 0);
  EXPECT_EQ(lampPaints.count, 0);
  EXPECT_TRUE(stop.widget()->isEnabled());
  EXPECT_TRUE(lamp.isOn());
}

}  // namespace
}  // namespace lotrix
