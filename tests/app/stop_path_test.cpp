// STOP, the process lamp and the failure box through the whole main
// container, over real pseudo-terminals standing in for the adapter: every
// way into Disconnected disables STOP and darkens the lamp, only an "O=" of
// the live connection enables them, out-of-range port texts open nothing,
// and the keyboard reaches STOP.

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/main_form.h"
#include "core/delivery.h"
#include "core/failure_report.h"
#include "link/link_probes.h"
#include "support/pty_pair.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using testing::PtyPair;
using testing::waitFor;

constexpr const char* kProcessOn = "WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40WK=";

class StopPath : public ::testing::Test {
 protected:
  void SetUp() override {
    Delivery::reset();
    plugIn();
    form = std::make_unique<MainContainer>();
    Delivery::startUp();
    form->mainForm.widget()->activateWindow();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    form.reset();
    ::unsetenv("LOTRIX_COM1");
    ::unsetenv("LOTRIX_COM3");
    Delivery::reset();
  }

  // A fresh adapter as COM1 (after a hang-up the old one is gone).
  void plugIn() {
    adapter = std::make_unique<PtyPair>();
    ::setenv("LOTRIX_COM1", adapter->slavePath().c_str(), 1);
  }

  ConnectionPanel& connection() { return form->controlPanel.inner().connectionPanel.inner(); }
  QComboBox* field() { return connection().portField().widget(); }
  QPushButton* connectButton() { return connection().connectButton().widget(); }
  QPushButton* stop() { return form->controlPanel.inner().stopButton.widget(); }
  QMessageBox* box() { return form->failureBox.box(); }
  bool connected() { return connectButton()->text() == QString::fromUtf8("Отключить"); }
  bool stopOff() { return !stop()->isEnabled() && !form->controlPanel.inner().processLamp.isOn(); }
  bool stopOn() { return stop()->isEnabled() && form->controlPanel.inner().processLamp.isOn(); }

  void setPort(const char* text) {
    field()->lineEdit()->selectAll();
    QTest::keyClicks(field()->lineEdit(), text);
  }
  // Runs the GUI thread until `done`.
  bool waitOnGui(const std::function<bool()>& done) {
    return waitFor([&] {
      QCoreApplication::processEvents();
      return done();
    });
  }
  // Connects to COM1 and waits for a record with "O=" to enable STOP.
  void connectAndStart() {
    setPort("1");
    connectButton()->click();
    ASSERT_TRUE(waitFor([&] { return form->serialPort.isOpen(); }));
    adapter->send(kProcessOn);
    ASSERT_TRUE(waitOnGui([&] { return stopOn(); }));
  }
  // Waits until the panel has returned to Disconnected and checks STOP and
  // the lamp at that very moment.
  void expectDisconnectedWithStopOff() {
    ASSERT_TRUE(waitFor([&] {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      return !connected();
    }));
    EXPECT_TRUE(stopOff());
    EXPECT_FALSE(form->serialPort.isOpen());
  }

  std::unique_ptr<PtyPair> adapter;
  std::unique_ptr<MainContainer> form;
};

TEST_F(StopPath, EveryWayIntoDisconnectedDisablesStopAndDarkensTheLamp) {
  enum class Way { UserDisconnect, HangUp, FailedStopWrite, FailedOpen };
  for (Way way : {Way::UserDisconnect, Way::HangUp, Way::FailedStopWrite, Way::FailedOpen}) {
    SCOPED_TRACE(static_cast<int>(way));
    connectAndStart();
    const std::string stderrLine = [&]() -> std::string {
      ::testing::internal::CaptureStderr();
      switch (way) {
        case Way::UserDisconnect:
          connectButton()->click();
          break;
        case Way::HangUp:
          adapter->closeMaster();
          break;
        case Way::FailedStopWrite:
          // The controller takes no more bytes, so that "S" times out.
          EXPECT_TRUE(adapter->fillTheLine());
          stop()->click();
          break;
        case Way::FailedOpen:
          connectButton()->click();  // disconnect, then a connect that cannot open
          ::setenv("LOTRIX_COM1", "/nonexistent/lotrix-station", 1);
          connectButton()->click();
          break;
      }
      expectDisconnectedWithStopOff();
      return ::testing::internal::GetCapturedStderr();
    }();
    if (way == Way::UserDisconnect) {
      EXPECT_EQ(stderrLine, "");
      EXPECT_FALSE(box()->isVisible());
    } else {
      // The English line on stderr, the Russian headline in the box.
      const char* reason = way == Way::HangUp            ? "hung up"
                           : way == Way::FailedStopWrite ? "the stop command did not reach the controller"
                                                         : "cannot open the serial port";
      const char* headline = way == Way::HangUp            ? "Связь с контроллером потеряна."
                             : way == Way::FailedStopWrite ? "Команда СТОП не дошла до контроллера."
                                                           : "Не удалось открыть порт контроллера.";
      EXPECT_NE(stderrLine.find(reason), std::string::npos) << stderrLine;
      ASSERT_TRUE(waitOnGui([&] { return box()->isVisible(); }));
      EXPECT_TRUE(box()->text().startsWith(QString::fromUtf8(headline))) << box()->text().toStdString();
    }
    // A record of the connection that is over changes nothing.
    if (way != Way::HangUp) adapter->send(kProcessOn);
    std::this_thread::sleep_for(50ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(stopOff());

    plugIn();
    // After a reconnect an "O=" enables STOP again; the open closes the box.
    connectAndStart();
    EXPECT_TRUE(waitOnGui([&] { return !box()->isVisible(); }));
    connectButton()->click();
    expectDisconnectedWithStopOff();
  }
}

TEST_F(StopPath, ALateFailureReportOfAnEarlierConnectionLeavesTheNewOneConnected) {
  connectAndStart();
  connectButton()->click();  // connection 1 ends
  connectAndStart();         // connection 2
  const auto reportOf = [](std::int32_t connection) {
    return FailureReport{connection, "COM1: the serial line hung up", "headline", "detail"}.toData();
  };
  std::thread late([&] { call(form->controlPanel.in(ControlPanel::kPortFailedIn), reportOf(1)); });
  late.join();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(connected());
  EXPECT_TRUE(form->serialPort.isOpen());
  EXPECT_TRUE(stopOn());
  EXPECT_FALSE(box()->isVisible());

  ::testing::internal::CaptureStderr();
  call(form->controlPanel.in(ControlPanel::kPortFailedIn), reportOf(2));
  expectDisconnectedWithStopOff();
  EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind("lotrix: COM1: the serial line hung up\n", 0), 0u);
}

// 4294967299 is 2^32 + 3: a wrap-around would open COM3, which is there.
TEST_F(StopPath, PortTextsOutOfRangeFailWithoutOpeningAnything) {
  PtyPair com3;
  ::setenv("LOTRIX_COM3", com3.slavePath().c_str(), 1);
  for (const char* text : {"4294967299", "0", "-3"}) {
    SCOPED_TRACE(text);
    setPort(text);
    ::testing::internal::CaptureStderr();
    connectButton()->click();
    ASSERT_TRUE(waitOnGui([&] { return !connected() && box()->isVisible(); }));
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string reason = std::string("COM") + text + " is not a valid port number";
    EXPECT_NE(said.find(reason), std::string::npos) << said;
    const std::string shown = std::string("COM") + text + " — не номер порта";
    EXPECT_TRUE(box()->text().contains(QString::fromStdString(shown))) << box()->text().toStdString();
    EXPECT_FALSE(form->serialPort.isOpen());
    EXPECT_TRUE(stopOff());
  }
  // COM3 itself opens.
  setPort("3");
  connectButton()->click();
  EXPECT_TRUE(waitFor([&] { return form->serialPort.isOpen(); }));
}

TEST_F(StopPath, EscapeSendsOneStopWhenStopIsEnabledAndNothingOtherwise) {
  QWidget* window = form->mainForm.widget();
  QTest::keyClick(window, Qt::Key_Escape);  // Disconnected
  setPort("1");
  connectButton()->click();
  ASSERT_TRUE(waitFor([&] { return form->serialPort.isOpen(); }));
  QTest::keyClick(window, Qt::Key_Escape);  // Connected, no "O=" yet
  EXPECT_EQ(adapter->receive(100ms), "");

  adapter->send(kProcessOn);
  ASSERT_TRUE(waitOnGui([&] { return stopOn(); }));
  connectButton()->setFocus();
  QTest::keyClick(connectButton(), Qt::Key_Escape);
  EXPECT_EQ(adapter->receive(), "S");

  connectButton()->click();
  expectDisconnectedWithStopOff();
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_EQ(adapter->receive(100ms), "");
}

TEST_F(StopPath, TabMovesThroughPortFieldConnectAndStopSkippingDisabledOnes) {
  // The port field's edit part takes the focus for it.
  const auto focused = [this]() -> QWidget* {
    QWidget* w = QApplication::focusWidget();
    return w == field()->lineEdit() ? field() : w;
  };
  const auto tab = [&](bool back) {
    QTest::keyClick(focused(), back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    return focused();
  };
  // Disconnected: STOP is disabled.
  field()->setFocus();
  ASSERT_EQ(focused(), field());
  EXPECT_EQ(tab(false), connectButton());
  EXPECT_EQ(tab(false), field());
  EXPECT_EQ(tab(true), connectButton());

  // Running: the port field is disabled, STOP enabled.
  connectAndStart();
  connectButton()->setFocus();
  EXPECT_EQ(tab(false), stop());
  EXPECT_EQ(tab(false), connectButton());
  EXPECT_EQ(tab(true), stop());
  QTest::keyClick(stop(), Qt::Key_Return);  // Enter presses the focused button
  EXPECT_EQ(adapter->receive(), "S");
}

}  // namespace
}  // namespace lotrix
