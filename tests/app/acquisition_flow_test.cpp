// The whole road of the stream through the main container, over a real
// pseudo-terminal standing in for the controller's adapter as COM1.

#include <stdlib.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "core/delivery.h"
#include "link/link_probes.h"
#include "support/locales.h"
#include "support/pty_pair.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using testing::Clock;
using testing::PtyPair;
using testing::since;
using testing::waitFor;

constexpr const char* kRecord = "WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40";

class AcquisitionFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    Delivery::reset();
    ::setenv("LOTRIX_COM1", pty_.slavePath().c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("LOTRIX_COM1");
    Delivery::reset();
  }

  void connectPressed(MainContainer& form) {
    call(form.controlPanel.inner().edit.out(ControlPanel::kConnectOut));
  }
  void disconnectPressed(MainContainer& form) {
    call(form.controlPanel.inner().edit.out(ControlPanel::kDisconnectOut));
  }

  PtyPair pty_;
};

TEST_F(AcquisitionFlow, ConnectDisconnectAndConnectAgainWithOneTimer) {
  MainContainer form;
  const auto values = [](const THIPlotLines& line) {
    std::vector<double> ys;
    for (const PlotSample& sample : line.samples()) ys.push_back(sample.y);
    return ys;
  };
  Delivery::startUp();

  connectPressed(form);
  ASSERT_TRUE(waitFor([&] { return form.serialPort.isOpen(); }));
  // Three records and the start of a fourth: the first three are complete.
  pty_.send(std::string(kRecord) + kRecord + kRecord + "WK=");
  // Line 4 gets the last plotted field of a record.
  ASSERT_TRUE(waitFor([&] { return form.lowerHeaterPowerLine.count() == 3; }));
  EXPECT_EQ(values(form.thermocoupleLine), (std::vector<double>{210, 210, 210}));
  EXPECT_EQ(values(form.upperHeaterPowerLine), (std::vector<double>{35, 35, 35}));
  EXPECT_TRUE(form.acquisitionTimer.running());

  disconnectPressed(form);
  EXPECT_FALSE(form.serialPort.isOpen());
  EXPECT_TRUE(form.acquisitionTimer.running());

  // The tail "WK=" of the first connection is not spliced onto the new one:
  // its first record starts afresh with "WK=7". The graph starts afresh
  // with the new connection.
  connectPressed(form);
  ASSERT_TRUE(waitFor([&] { return form.serialPort.isOpen(); }));
  pty_.send("5VP=2RL=1hG=0SrSR=0WP=1WT=99GSSN=0WK=7VP=2RL=1hG=0SrSR=0WP=1WT=98GSSN=0WK=");
  ASSERT_TRUE(waitFor([&] { return form.thermocoupleLine.count() == 1; }));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(values(form.thermocoupleLine), (std::vector<double>{98}));
  EXPECT_EQ(form.upperHeaterPowerLine.count(), 1u);
}

// The graph shows the current run: a new soldering run starts every line at
// sample 0 with the run's first record, and three records without "O="
// between runs end the old one.
TEST_F(AcquisitionFlow, TheGraphHoldsOnlyTheSamplesOfTheCurrentRun) {
  MainContainer form;
  Delivery::startUp();
  connectPressed(form);
  ASSERT_TRUE(waitFor([&] { return form.serialPort.isOpen(); }));
  const auto record = [](int thermocouple, bool running) {
    return "WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=" + std::to_string(thermocouple) + "GS" +
           (running ? "O=1" : "") + "SN=40";
  };
  std::string stream;
  for (int i = 0; i < 20; ++i) stream += record(200 + i, true);
  for (int i = 0; i < 3; ++i) stream += record(60, false);
  for (int i = 0; i < 5; ++i) stream += record(30 + i, true);
  pty_.send(stream + "WK=");
  // The last record's thermocouple value is 34; its lower heater power is
  // plotted last.
  ASSERT_TRUE(waitFor([&] {
    const std::vector<PlotSample> samples = form.thermocoupleLine.samples();
    return !samples.empty() && samples.back().y == 34 && form.lowerHeaterPowerLine.count() == 5;
  })) << form.thermocoupleLine.count();
  const std::vector<PlotSample> thermocouple = form.thermocoupleLine.samples();
  EXPECT_EQ(thermocouple, (std::vector<PlotSample>{{0, 30}, {1, 31}, {2, 32}, {3, 33}, {4, 34}}));
  for (const THIPlotLines* line : {&form.lowerHeaterTemperatureLine, &form.upperHeaterPowerLine,
                                   &form.lowerHeaterPowerLine}) {
    EXPECT_EQ(line->samples().size(), 5u);
    EXPECT_EQ(line->count(), 5u);
  }
}

TEST_F(AcquisitionFlow, StopCommandIsOneByteAndOnlyWhileConnected) {
  MainContainer form;
  Delivery::startUp();
  call(form.controlPanel.inner().edit.out(ControlPanel::kStopOut), TData("S"));
  EXPECT_EQ(pty_.receive(50ms), "");

  connectPressed(form);
  ASSERT_TRUE(waitFor([&] { return form.serialPort.isOpen(); }));
  call(form.controlPanel.inner().edit.out(ControlPanel::kStopOut), TData("S"));
  EXPECT_EQ(pty_.receive(), "S");
}

// Waits while the GUI thread runs what the other threads handed to it.
bool waitOnGui(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
  return waitFor([&] {
    QCoreApplication::processEvents();
    return done();
  }, limit);
}

// A port that cannot be opened, or a line that hangs up, puts the connection
// panel back to Disconnected, and its transition closes the port; the
// failure is told in the window too, until the next successful open.
TEST_F(AcquisitionFlow, FailedOpenAndHangUpReturnThePanelToDisconnectedAndShowTheBox) {
  MainContainer form;
  Delivery::startUp();
  QPushButton* button = form.controlPanel.inner().connectionPanel.inner().connectButton().widget();
  const QString disconnected = QString::fromUtf8("Подключить");
  const QString connected = QString::fromUtf8("Отключить");

  ::setenv("LOTRIX_COM1", "/nonexistent/lotrix-station", 1);
  ::testing::internal::CaptureStderr();
  button->click();
  EXPECT_EQ(button->text(), connected);
  EXPECT_TRUE(waitOnGui([&] { return button->text() == disconnected; }));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("lotrix: cannot open the serial port: COM1: /nonexistent/lotrix-station"),
            std::string::npos)
      << said;
  QMessageBox* box = form.failureBox.box();
  EXPECT_TRUE(waitOnGui([&] { return box->isVisible(); }));
  EXPECT_TRUE(box->text().contains("COM1: /nonexistent/lotrix-station")) << box->text().toStdString();

  ::setenv("LOTRIX_COM1", pty_.slavePath().c_str(), 1);
  button->click();
  ASSERT_TRUE(waitFor([&] { return form.serialPort.isOpen(); }));
  EXPECT_TRUE(waitOnGui([&] { return !box->isVisible(); })) << "a successful open closes the box";
  ::testing::internal::CaptureStderr();
  pty_.closeMaster();
  EXPECT_TRUE(waitOnGui([&] { return button->text() == disconnected && box->isVisible(); }));
  EXPECT_FALSE(form.serialPort.isOpen());
  EXPECT_TRUE(box->text().contains(QString::fromUtf8("линия связи оборвалась"))) << box->text().toStdString();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("hung up"), std::string::npos);
}

// On a Russian desktop the system speaks Russian: the box shows the path and
// the system's own message exactly as the stderr line has them, with the
// program's hint in Russian, while stderr keeps its English words.
TEST_F(AcquisitionFlow, UnderARussianLocaleTheBoxGivesTheSystemsReasonAsStderrDoes) {
  LOTRIX_NEEDS_TEST_LOCALES();
  const testing::ScopedLocale russian("ru_RU.UTF-8");
  MainContainer form;
  Delivery::startUp();
  QPushButton* button = form.controlPanel.inner().connectionPanel.inner().connectButton().widget();
  ::setenv("LOTRIX_COM1", "/nonexistent/журнал/станция", 1);
  ::testing::internal::CaptureStderr();
  button->click();
  QMessageBox* box = form.failureBox.box();
  ASSERT_TRUE(waitOnGui([&] { return box->isVisible(); }));
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string prefix = "lotrix: cannot open the serial port: ";
  const std::string hint = " (is the adapter plugged in?)";
  const std::size_t begin = said.find(prefix), end = said.find(hint);
  ASSERT_TRUE(begin != std::string::npos && end != std::string::npos) << said;
  // "COM1: /nonexistent/журнал/станция: Нет такого файла или каталога"
  const std::string reason = said.substr(begin + prefix.size(), end - begin - prefix.size());
  EXPECT_NE(reason.find("Нет такого файла"), std::string::npos) << reason;
  EXPECT_EQ(box->text(), QString::fromUtf8("Не удалось открыть порт контроллера.\n\n") +
                             QString::fromStdString(reason) + QString::fromUtf8(" (адаптер подключён?)"));
}

// Ticks blocked in reads on a quiet line must not hold up the end, whether
// the window was closed first or the network is released while connected.
TEST_F(AcquisitionFlow, WindowCloseAndTeardownWhileReadingArePrompt) {
  for (const bool closeWindowFirst : {true, false}) {
    Clock::time_point start;
    {
      MainContainer form;
      Delivery::startUp();
      connectPressed(form);
      ASSERT_TRUE(waitFor([&] { return form.serialPort.isOpen(); }));
      pty_.send(std::string(kRecord) + "WK=");
      ASSERT_TRUE(waitFor([&] { return form.acquisitionTimer.running(); }));
      std::this_thread::sleep_for(50ms);
      start = Clock::now();
      if (closeWindowFirst) {
        form.mainForm.userClose();
        EXPECT_FALSE(form.serialPort.isOpen());
      }
    }
    EXPECT_LT(since(start), 500ms) << (closeWindowFirst ? "after a window close" : "while connected");
    Delivery::reset();
  }
}

}  // namespace
}  // namespace lotrix
