// Connecting again by itself after an unplug (lotrix --reconnect), over real
// pseudo-terminals behind one fixed symlink path: LOTRIX_COM1 names the
// path, which is the port's identity, and "the adapter comes back" is the
// path pointing at a live pseudo-terminal again. Also a line that goes
// silent while its adapter stays.

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/main_form.h"
#include "core/delivery.h"
#include "link/link_probes.h"
#include "support/pty_pair.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using testing::PtyPair;

constexpr const char* kRecord = "WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40";

// Runs the GUI thread's event loop, asleep between looks at `done` every
// 20 ms, until `done` or `limit`.
bool runEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  if (done()) return true;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  poll.start(20);
  QTimer::singleShot(limit, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

std::chrono::milliseconds processCpuTime() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return std::chrono::milliseconds(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

class ReconnectFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    Delivery::reset();
    std::string pattern = (std::filesystem::temp_directory_path() / "lotrix-reconnect-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    station_ = std::make_unique<PtyPair>();
    pointAt(station_->slavePath());
    ::setenv("LOTRIX_COM1", (dir_ / "station").c_str(), 1);
  }
  void TearDown() override {
    form_.reset();
    ::unsetenv("LOTRIX_COM1");
    std::filesystem::remove_all(dir_);
    Delivery::reset();
  }

  // The fixed path now leads to `device`.
  void pointAt(const std::string& device) {
    std::filesystem::create_symlink(device, dir_ / "next");
    std::filesystem::rename(dir_ / "next", dir_ / "station");
  }

  void startMonitor(bool reconnect) {
    MonitorOptions options;
    options.reconnect = reconnect;
    form_ = std::make_unique<MainContainer>(options);
    Delivery::startUp();
  }
  QPushButton* button() { return form_->controlPanel.inner().connectionPanel.inner().connectButton().widget(); }
  bool connected() { return button()->text() == QString::fromUtf8("Отключить"); }
  bool failureShown() { return form_->failureBox.box() != nullptr && form_->failureBox.box()->isVisible(); }
  std::size_t records() { return form_->thermocoupleLine.count(); }
  std::string status() { return form_->statusLine.connectionText().toStdString(); }
  bool readoutLive() {
    return form_->controlPanel.inner().temperaturePanel.inner().top.value.widget()->isEnabled();
  }

  // Connected, with one record from the station shown.
  void connectAndReceive() {
    button()->click();
    ASSERT_TRUE(runEventsUntil([&] { return form_->serialPort.isOpen(); }, 5s));
    const std::size_t before = records();
    station_->send(std::string(kRecord) + "WK=");
    ASSERT_TRUE(runEventsUntil([&] { return records() > before; }, 5s));
  }
  // The station's adapter is pulled: the monitor sees the hang-up, and the
  // path leads nowhere, as a /dev/serial/by-id link goes with its adapter
  // (the number of the closed pseudo-terminal may soon be another's).
  // Returns what it said on stderr.
  std::string unplug() {
    ::testing::internal::CaptureStderr();
    pointAt((dir_ / "gone").string());
    station_->closeMaster();
    const bool disconnected = runEventsUntil([&] { return !connected() && !form_->serialPort.isOpen(); }, 5s);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(disconnected);
    return said;
  }
  // It comes back, as another pseudo-terminal behind the same path.
  void plugBackIn() {
    station_ = std::make_unique<PtyPair>();
    pointAt(station_->slavePath());
  }

  std::filesystem::path dir_;
  std::unique_ptr<PtyPair> station_;
  std::unique_ptr<MainContainer> form_;
};

// The status line says what goes on: connected, waiting for the adapter
// (and what a press does then), connected again.
TEST_F(ReconnectFlow, DataFlowsAgainWithoutAClickWhenTheAdapterIsBack) {
  startMonitor(true);
  EXPECT_EQ(status(), "Нет связи");
  connectAndReceive();
  EXPECT_EQ(status(), "Подключено: COM1");
  EXPECT_NE(unplug().find("lotrix: COM1: waiting for the adapter to come back"), std::string::npos);
  EXPECT_EQ(status(), "Ожидание адаптера COM1… «Подключить» — подключиться сейчас");

  // Waiting for it costs next to nothing: no thread spins.
  const auto cpuBefore = processCpuTime();
  EXPECT_FALSE(runEventsUntil([&] { return connected(); }, 2500ms));
  const auto cpuUsed = processCpuTime() - cpuBefore;
  EXPECT_LT(cpuUsed.count(), 250) << "CPU time over a 2.5 s wait";
  EXPECT_TRUE(failureShown()) << "the hang-up is told";

  ::testing::internal::CaptureStderr();
  plugBackIn();
  const bool back = runEventsUntil([&] { return connected() && form_->serialPort.isOpen(); }, 5s);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("lotrix: COM1: the adapter is back, connecting\n"),
            std::string::npos);
  ASSERT_TRUE(back);
  EXPECT_TRUE(runEventsUntil([&] { return status() == "Подключено: COM1"; }, 5s)) << status();
  EXPECT_TRUE(runEventsUntil([&] { return !failureShown(); }, 5s)) << "the box goes with the new connection";
  const std::size_t before = records();
  station_->send(std::string(kRecord) + "WK=");
  EXPECT_TRUE(runEventsUntil([&] { return records() > before; }, 5s));
}

// A station that stops talking while its adapter stays: after 3 s the
// readouts are stale and the status line counts the silence; nothing else
// changes (no box, the port open, STOP as the last record left it); the
// next record is live at once.
TEST_F(ReconnectFlow, ASilentLineIsShownAsSuchUntilItsNextRecord) {
  startMonitor(false);
  connectAndReceive();
  QPushButton* stop = form_->controlPanel.inner().stopButton.widget();
  ASSERT_TRUE(runEventsUntil([&] { return readoutLive() && stop->isEnabled(); }, 5s));
  EXPECT_FALSE(runEventsUntil([&] { return !readoutLive(); }, 2500ms)) << "stale before 3 s";
  // "… нет данных 3 с", then a second more each second (a loaded machine
  // may show the first count late).
  const std::string silent = "Подключено: COM1 — нет данных ";
  ASSERT_TRUE(runEventsUntil([&] { return status().starts_with(silent); }, 2s)) << status();
  EXPECT_FALSE(readoutLive());
  const int first = std::stoi(status().substr(silent.size()));
  EXPECT_GE(first, 3);
  EXPECT_EQ(status(), silent + std::to_string(first) + " с");
  EXPECT_TRUE(runEventsUntil([&] { return status() == silent + std::to_string(first + 1) + " с"; }, 2s)) << status();
  EXPECT_TRUE(form_->serialPort.isOpen());
  EXPECT_TRUE(connected());
  EXPECT_TRUE(stop->isEnabled());
  EXPECT_FALSE(failureShown());

  station_->send(std::string(kRecord) + "WK=");
  EXPECT_TRUE(runEventsUntil([&] { return readoutLive() && status() == "Подключено: COM1"; }, 1s)) << status();
}

// A port back but held by another program: its failure is told once (one
// box, one stderr line), the tries after it every second say nothing and
// leave a closed box closed, the status line gives the reason, and the
// connect goes through once the port is free.
TEST_F(ReconnectFlow, APortBackButHeldIsToldOnceAndConnectsWhenFree) {
  startMonitor(true);
  connectAndReceive();
  unplug();
  station_ = std::make_unique<PtyPair>();
  const int holder = ::open(station_->slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  ::testing::internal::CaptureStderr();
  pointAt(station_->slavePath());
  ASSERT_TRUE(runEventsUntil([&] { return status().find("занят другой программой") != std::string::npos; }, 5s))
      << status();
  ASSERT_TRUE(runEventsUntil([&] { return failureShown(); }, 2s));
  form_->failureBox.box()->close();
  EXPECT_FALSE(runEventsUntil([&] { return failureShown() || (connected() && form_->serialPort.isOpen()); }, 3500ms))
      << "the box came back, or the held port opened";
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("cannot open"), said.rfind("cannot open")) << said;
  EXPECT_NE(said.find("in use by another program"), std::string::npos) << said;
  EXPECT_EQ(said.find("waiting for the adapter"), std::string::npos) << said;
  EXPECT_EQ(said.find("the adapter is back"), said.rfind("the adapter is back")) << said;

  ::close(holder);
  EXPECT_TRUE(runEventsUntil([&] { return connected() && form_->serialPort.isOpen(); }, 5s));
  EXPECT_TRUE(runEventsUntil([&] { return status() == "Подключено: COM1"; }, 5s)) << status();
}

TEST_F(ReconnectFlow, AClickDuringTheWaitEndsIt) {
  startMonitor(true);
  connectAndReceive();
  unplug();

  // The click connects as ever; the adapter is still away, so that fails.
  ::testing::internal::CaptureStderr();
  button()->click();
  ASSERT_TRUE(runEventsUntil([&] { return !connected(); }, 5s));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status(), "Нет связи");

  plugBackIn();
  EXPECT_FALSE(runEventsUntil([&] { return connected(); }, 2500ms));
  EXPECT_FALSE(form_->serialPort.isOpen());
}

TEST_F(ReconnectFlow, WithoutTheOptionItStaysDisconnected) {
  startMonitor(false);
  connectAndReceive();
  EXPECT_EQ(unplug().find("waiting"), std::string::npos);
  EXPECT_EQ(status(), "Нет связи");
  plugBackIn();
  EXPECT_FALSE(runEventsUntil([&] { return connected(); }, 2500ms));
  EXPECT_FALSE(form_->serialPort.isOpen());
}

}  // namespace
}  // namespace lotrix
