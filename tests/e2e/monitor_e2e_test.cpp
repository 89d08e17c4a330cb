// The real monitor against the real simulator on an X server: discovery
// proposes the simulator's port, a click on "Подключить" connects, records
// enable the STOP button, and a click on it reaches the simulator as "S"; an
// unplug is told in a warning box and turns STOP and its lamp off.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QImage>
#include <QSize>
#include <QString>

#include "support/child_process.h"
#include "support/pty_pair.h"
#include "support/x_server.h"
#include "support/locales.h"
#include "support/needs_program.h"
#include "support/wait.h"
#include "window_pixels.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using namespace lotrix::testing;  // the test support

// Where the connect and STOP buttons lie in the window's client area; a
// point of the process lamp's frame left of STOP.
constexpr int kConnectX = 262, kConnectY = 104;
constexpr int kStopX = 190, kStopY = 377;
constexpr int kStopLeft = 10, kStopTop = 352, kStopWidth = 363, kStopHeight = 50;
constexpr int kLampX = 6, kLampY = 377;
// The thermocouple readout (red digits while live).
constexpr int kThermocoupleLeft = 190, kThermocoupleTop = 245, kThermocoupleWidth = 176, kThermocoupleHeight = 35;
// The graph: its place in the client area and its label margins.
constexpr int kGraphLeft = 386, kGraphWidth = 518, kGraphHeight = 511;
constexpr int kGraphMarginLeft = 30, kGraphMarginBottom = 25;
// Its plot area in the window: samples 0 to 1000 on the 463 columns from
// the frame's left edge on; the rows between the frame's edges.
constexpr int kPlotLeft = kGraphLeft + 5 + kGraphMarginLeft, kPlotWidth = 463;
constexpr int kPlotTop = 5 + 10 + 1, kPlotHeight = 474;

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MonitorWithSimulator : public ::testing::Test {
 protected:
  void SetUp() override {
    LOTRIX_NEEDS(!findInPath("Xvfb").empty() && !findInPath("xdotool").empty(), "Xvfb and xdotool");
    dir_ = std::filesystem::temp_directory_path() /
           ("lotrix-e2e-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    server_ = std::make_unique<XServer>();
    display_ = server_->display();
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
  }
  void TearDown() override {
    if (server_) server_->resume();
    monitor_.reset();
    simulator_.reset();
    server_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  void startSimulator(const std::string& options = "--rate 20") {
    // The link of a simulator this test killed: lotrix-sim replaces no path.
    std::filesystem::remove(dir_ / "station");
    const std::string command = std::string("exec ") + LOTRIX_SIM_PATH + " " + options + " --link " +
                                (dir_ / "station").string() + " >/dev/null 2>" +
                                (dir_ / "sim.err").string();
    simulator_ = std::make_unique<ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", command});
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(dir_ / "station"); }, 10s));
  }

  // `env`: variables of the monitor's environment beside the test's own.
  void startMonitor(std::vector<std::string> arguments = {}, std::map<std::string, std::string> env = {}) {
    const std::string lsanOptions = testing::lsanOptionsWith(LSAN_X11_SUPPRESSIONS);
    // Through the shell only to send its stderr to a file; exec keeps the pid.
    arguments.insert(arguments.begin(),
                     {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>'" + (dir_ / "monitor.err").string() + "'",
                      LOTRIX_BINARY});
    env.merge(std::map<std::string, std::string>{{"DISPLAY", display_},
                                                 {"QT_QPA_PLATFORM", "xcb"},
                                                 {"LSAN_OPTIONS", lsanOptions},
                                                 {"LOTRIX_COM1", (dir_ / "station").string()}});
    monitor_ = std::make_unique<ChildProcess>(std::move(arguments), std::move(env));
    // The monitor's own window, mapped with its title; a monitor that ends
    // first is told at once.
    const auto start = Clock::now();
    window_.clear();
    eventually(
        [&] {
          window_ = findWindow(display_, "^Lotrix V1.0$", monitor_->pid());
          return !window_.empty() || !monitor_->running();
        },
        20s);
    ASSERT_FALSE(window_.empty()) << "no monitor window after " << since(start).count() << " ms; the monitor "
                                  << describeStatus(monitor_->waitForExit(0ms)) << ", its stderr:\n"
                                  << monitorSaid() << "windows on the display:\n"
                                  << namedWindows(display_);
  }

  // The monitor's window, found when it started; "" when it was not.
  const std::string& windowId() const { return window_; }

  void click(int x, int y) {
    if (window_.empty()) return;
    run("DISPLAY=" + display_ + " xdotool mousemove --window " + window_ + " " +
        std::to_string(x) + " " + std::to_string(y) + " click 1");
  }

  std::string simulatorSaid() { return fileText(dir_ / "sim.err"); }

  // The failure box's window, when one is shown.
  std::string boxId() {
    std::string id = run("DISPLAY=" + display_ + " xdotool search --onlyvisible --name 'предупреждение$' 2>/dev/null");
    if (const auto end = id.find('\n'); end != std::string::npos) id.resize(end);
    return id;
  }

  // The lamp lit and STOP's red caption drawn (it is grey while disabled).
  // The thermocouple readout: red digits while live, grey ones (the
  // disabled-text colour) once stale.
  struct StopLook {
    bool lampLit = false;
    bool lampDark = false;
    bool redCaption = false;
    bool readoutLive = false;
    bool readoutStale = false;
  };
  StopLook stopLook() {
    const auto pixels = testing::WindowPixels::grab(display_, windowId(), dir_ / "window.xwd");
    if (!pixels) return {};
    const testing::Rgb lamp = pixels->at(kLampX, kLampY);
    const auto isRed = [](const testing::Rgb& c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    // The style's disabled-text colour.
    const auto isGrey = [](const testing::Rgb& c) { return c == testing::Rgb{0x6a, 0x68, 0x64}; };
    const int red = pixels->count(kStopLeft, kStopTop, kStopWidth, kStopHeight, isRed);
    const int readoutRed = pixels->count(kThermocoupleLeft, kThermocoupleTop, kThermocoupleWidth,
                                         kThermocoupleHeight, isRed);
    const int readoutGrey = pixels->count(kThermocoupleLeft + 2, kThermocoupleTop + 2, kThermocoupleWidth - 4,
                                          kThermocoupleHeight - 4, isGrey);
    return {lamp == testing::Rgb{255, 0, 0}, lamp == testing::Rgb{128, 0, 0}, red > 10, readoutRed > 20,
            readoutRed == 0 && readoutGrey > 20};
  }
  std::string monitorSaid() { return fileText(dir_ / "monitor.err"); }

  // Whether the monitor holds a pseudo-terminal (the simulator's line) open.
  bool monitorHasThePortOpen() {
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator(
             "/proc/" + std::to_string(monitor_->pid()) + "/fd", error)) {
      if (std::filesystem::read_symlink(fd.path(), error).string().starts_with("/dev/pts/")) return true;
    }
    return false;
  }

  // Connected, records flowing (the graph keeps the display busy), then the
  // X server stopped long enough for the GUI thread to block on it.
  void connectThenStopTheDisplay() {
    startSimulator();
    startMonitor();
    click(kConnectX, kConnectY);
    ASSERT_TRUE(eventually([&] { return monitorHasThePortOpen(); }, 20s)) << monitorSaid();
    std::this_thread::sleep_for(500ms);
    server_->pause();
    std::this_thread::sleep_for(1s);
  }

  std::filesystem::path dir_;
  std::string display_;
  std::string window_;
  std::unique_ptr<XServer> server_;
  std::unique_ptr<ChildProcess> simulator_, monitor_;
};

TEST_F(MonitorWithSimulator, ConnectThenStopReachesTheController) {
  startSimulator();
  startMonitor();

  click(kConnectX, kConnectY);
  // The STOP button is enabled once a record of a running process arrived;
  // until then a click on it does nothing.
  const bool stopped = eventually(
      [&] {
        click(kStopX, kStopY);
        return simulatorSaid().find("stop command received") != std::string::npos;
      },
      20s);
  EXPECT_TRUE(stopped) << "simulator: " << simulatorSaid();

  monitor_->signal(SIGTERM);
  const auto status = monitor_->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
}

// Space on the focused STOP sends "S"; STOP then disables itself, and a
// second Space, pressed to be sure, must not reach "Отключить".
TEST_F(MonitorWithSimulator, SpaceTwiceOnStopSendsOneStopAndStaysConnected) {
  LOTRIX_NEEDS(!findInPath("xwd").empty(), "xwd");
  startSimulator();
  startMonitor();
  click(kConnectX, kConnectY);  // the connect button has the focus now
  ASSERT_TRUE(eventually([&] { return stopLook().redCaption; }, 20s)) << "STOP never enabled";
  run("DISPLAY=" + display_ + " xdotool key Tab");
  run("DISPLAY=" + display_ + " xdotool key space");
  ASSERT_TRUE(eventually([&] { return simulatorSaid().find("stop command received") != std::string::npos; }, 10s))
      << simulatorSaid();
  ASSERT_TRUE(eventually([&] { return !stopLook().redCaption; }, 10s)) << "STOP stayed enabled";
  run("DISPLAY=" + display_ + " xdotool key space");
  std::this_thread::sleep_for(1s);
  const std::string said = simulatorSaid();
  EXPECT_EQ(said.find("stop command received", said.find("stop command received") + 1), std::string::npos) << said;
  EXPECT_TRUE(monitorHasThePortOpen()) << "the second Space disconnected the monitor";
}

TEST_F(MonitorWithSimulator, WithoutConnectNothingIsSent) {
  startSimulator();
  startMonitor();
  for (int i = 0; i < 10; ++i) {
    click(kStopX, kStopY);
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(simulatorSaid().find("stop command"), std::string::npos) << simulatorSaid();

  monitor_->signal(SIGINT);
  const auto status = monitor_->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
}

TEST_F(MonitorWithSimulator, UnplugWhileRunningShowsTheBoxDarkensTheLampAndDisablesStop) {
  LOTRIX_NEEDS(!findInPath("xwd").empty(), "xwd");
  startSimulator();
  startMonitor();
  ASSERT_FALSE(stopLook().lampLit);

  click(kConnectX, kConnectY);
  ASSERT_TRUE(eventually([&] { return stopLook().lampLit; }, 20s)) << "no record of a running process";
  EXPECT_TRUE(stopLook().redCaption);
  EXPECT_TRUE(stopLook().readoutLive);
  EXPECT_TRUE(boxId().empty());

  simulator_.reset();  // the adapter is unplugged
  ASSERT_TRUE(eventually([&] { return !boxId().empty(); }, 10s)) << "no warning box";
  // Moved off the main window, so that it hides nothing of it.
  run("DISPLAY=" + display_ + " xdotool windowmove " + boxId() + " 700 600");
  EXPECT_TRUE(eventually(
      [&] {
        const StopLook look = stopLook();
        return look.lampDark && !look.redCaption && look.readoutStale;
      },
      10s));

  // With the box shown, SIGTERM ends the monitor with 0.
  ASSERT_FALSE(boxId().empty());
  monitor_->signal(SIGTERM);
  const auto status = monitor_->waitForExit(5s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
}

// A Russian desktop writes numbers with a decimal comma; the graph must not:
// its scale labels are the same pixels as under "C", "350" at the top of the
// value axis where the comma once made it "3,5".
TEST_F(MonitorWithSimulator, TheGraphsScalesReadTheSameOnARussianDesktop) {
  LOTRIX_NEEDS(!findInPath("xwd").empty(), "xwd");
  LOTRIX_NEEDS_TEST_LOCALES();
  std::vector<std::vector<testing::Rgb>> scales;
  for (const char* locale : {"C", "ru_RU.UTF-8"}) {
    SCOPED_TRACE(locale);
    startMonitor({}, {{"LC_ALL", locale}});
    // Once the graph is drawn (the top label, "350", is there): the value
    // axis' labels left of the plot and the sample axis' below it.
    const auto topLabelInk = [](const testing::WindowPixels& window) {
      return window.count(kGraphLeft, 0, kGraphMarginLeft, 20,
                          [](const testing::Rgb& c) { return c.b > 150 && c.r < 100 && c.g < 100; });
    };
    std::optional<testing::WindowPixels> pixels;
    ASSERT_TRUE(eventually(
        [&] {
          pixels = testing::WindowPixels::grab(display_, windowId(), dir_ / "window.xwd");
          return pixels && topLabelInk(*pixels) > 10;
        },
        20s));
    std::vector<testing::Rgb> scale = pixels->rect(kGraphLeft, 0, kGraphMarginLeft, kGraphHeight);
    const std::vector<testing::Rgb> bottom = pixels->rect(kGraphLeft, kGraphHeight - kGraphMarginBottom,
                                                          kGraphWidth, kGraphMarginBottom);
    scale.insert(scale.end(), bottom.begin(), bottom.end());
    scales.push_back(std::move(scale));
    monitor_->signal(SIGTERM);
    EXPECT_TRUE(exitedCleanly(monitor_->waitForExit(10s)));
  }
  EXPECT_TRUE(scales[0] == scales[1]) << "the scale labels differ between C and ru_RU.UTF-8";
}

// The readouts drawn stale after an unplug come back live with the first
// records of the next connect.
TEST_F(MonitorWithSimulator, ReadoutsStaleAfterAnUnplugAreLiveAgainAfterTheNextConnect) {
  LOTRIX_NEEDS(!findInPath("xwd").empty(), "xwd");
  startSimulator();
  startMonitor();
  click(kConnectX, kConnectY);
  ASSERT_TRUE(eventually([&] { return stopLook().readoutLive; }, 20s)) << "no records";
  simulator_.reset();  // the adapter is unplugged
  ASSERT_TRUE(eventually([&] { return !boxId().empty(); }, 10s)) << "no warning box";
  run("DISPLAY=" + display_ + " xdotool windowmove " + boxId() + " 700 600");
  ASSERT_TRUE(eventually([&] { return stopLook().readoutStale; }, 10s));

  startSimulator();
  click(kConnectX, kConnectY);
  EXPECT_TRUE(eventually([&] { return stopLook().readoutLive; }, 20s));
}

// The graph shows the current run. The simulator's stream (its first run,
// records without "O=" and the start of the next) goes to the monitor over
// the test's own pseudo-terminal, as fast as the monitor reads it and
// without a loss: the first run's lines reach the right edge of the sample
// axis, and after 40 records of the next run the graph holds only those.
TEST_F(MonitorWithSimulator, ANewRunStartsTheGraphAfresh) {
  LOTRIX_NEEDS(!findInPath("xwd").empty(), "xwd");
  const std::filesystem::path capture = dir_ / "stream";
  std::ofstream(capture).close();
  ChildProcess simulator({LOTRIX_SIM_PATH, "--fast", "--count", "1500", "--device", capture.string()});
  ASSERT_TRUE(exitedCleanly(simulator.waitForExit(20s)));
  // The records, each from its "WK=" on, and where the second run starts:
  // the first record with "O=" after three without.
  std::vector<std::string> records;
  const std::string stream = fileText(capture);
  for (std::size_t at = stream.find("WK="); at != std::string::npos;) {
    const std::size_t next = stream.find("WK=", at + 3);
    records.push_back(stream.substr(at, next - at));
    at = next;
  }
  std::size_t secondRun = 0, idle = 0;
  for (std::size_t i = 0; i < records.size() && secondRun == 0; ++i) {
    const bool running = records[i].find("O=") != std::string::npos;
    if (running && idle >= 3) secondRun = i;
    idle = running ? 0 : idle + 1;
  }
  ASSERT_GE(secondRun, 1100u) << "the first run and the pause after it are 1100 records and more";
  ASSERT_LE(secondRun + 40, records.size());

  PtyPair station;
  std::filesystem::create_symlink(station.slavePath(), dir_ / "station");
  startMonitor();
  // The pixels of the four lines inside the plot frame, over the columns of
  // samples `from` to `to`.
  const auto lineInk = [&](int from, int to) {
    const auto pixels = testing::WindowPixels::grab(display_, windowId(), dir_ / "window.xwd");
    if (!pixels) return -1;
    const int left = std::max(kPlotLeft + from * kPlotWidth / 1000, kPlotLeft + 1);
    const int right = std::min(kPlotLeft + to * kPlotWidth / 1000, kPlotLeft + kPlotWidth - 1);
    return pixels->count(left, kPlotTop, right - left, kPlotHeight, [](const testing::Rgb& c) {
      return c == testing::Rgb{255, 0, 0} || c == testing::Rgb{0, 0, 255} ||
             c == testing::Rgb{255, 0, 255} || c == testing::Rgb{166, 202, 240};
    });
  };
  click(kConnectX, kConnectY);
  ASSERT_TRUE(eventually([&] { return monitorHasThePortOpen(); }, 20s)) << monitorSaid();
  std::string firstRun;
  for (std::size_t i = 0; i < secondRun; ++i) firstRun += records[i];
  station.send(firstRun);
  ASSERT_TRUE(eventually([&] { return lineInk(990, 1000) > 0; }, 60s)) << "the first run never reached sample 990";

  std::string secondRunStart;
  for (std::size_t i = secondRun; i < secondRun + 40; ++i) secondRunStart += records[i];
  station.send(secondRunStart + "WK=");  // the next record's marker frames the 40th
  // Samples 0 to 39 lie left of column R(39 * 463 / 1000) = 18.
  EXPECT_TRUE(eventually([&] { return lineInk(45, 1000) == 0 && lineInk(0, 40) > 0; }, 60s))
      << "the graph did not start afresh with the next run";

  monitor_->signal(SIGTERM);
  const auto status = monitor_->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
}

// Two soldering runs of the simulator, streamed as fast as the monitor reads
// them, leave two CSV files and two pictures with the same stems.
TEST_F(MonitorWithSimulator, TwoRunsLeaveTwoRunLogs) {
  const std::filesystem::path logs = dir_ / "logs";  // created by the monitor
  startSimulator("--fast --rate 2");
  startMonitor({"--log", logs.string()});
  const auto withExtension = [&](const char* extension) {
    std::vector<std::filesystem::path> found;
    if (!std::filesystem::is_directory(logs)) return found;
    for (const auto& entry : std::filesystem::directory_iterator(logs)) {
      if (entry.path().extension() == extension) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  };

  click(kConnectX, kConnectY);
  // An empty .png holds the name of a run in progress.
  const auto picturesWritten = [&] {
    std::size_t done = 0;
    for (const auto& png : withExtension(".png")) done += std::filesystem::file_size(png) > 0;
    return done;
  };
  ASSERT_TRUE(eventually([&] { return picturesWritten() >= 2; }, 60s))
      << withExtension(".csv").size() << " CSV files";
  simulator_.reset();  // ends the stream: a run in progress ends with the hang-up
  EXPECT_TRUE(eventually(
      [&] { return picturesWritten() == withExtension(".csv").size(); }, 10s));
  monitor_->signal(SIGTERM);
  const auto status = monitor_->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);

  const auto csv = withExtension(".csv");
  const auto png = withExtension(".png");
  ASSERT_GE(csv.size(), 2u);
  ASSERT_EQ(png.size(), csv.size());
  for (std::size_t i = 0; i < csv.size(); ++i) {
    EXPECT_EQ(csv[i].stem(), png[i].stem());
    const std::string text = fileText(csv[i]);
    EXPECT_EQ(text.rfind("time,elapsed_s,thermocouple,", 0), 0u) << csv[i];
    EXPECT_NE(text.find(",on,\r\n"), std::string::npos) << csv[i];  // rows of a running process
  }
}

// With --reconnect the monitor connects again by itself when the station
// comes back behind its link after an unplug: STOP then reaches the new
// simulator without a click on "Подключить".
TEST_F(MonitorWithSimulator, ReconnectsByItselfWhenTheStationIsBack) {
  const auto stopReachesTheStation = [&] {
    return eventually(
        [&] {
          click(kStopX, kStopY);
          return simulatorSaid().find("stop command received") != std::string::npos;
        },
        20s);
  };
  startSimulator();
  startMonitor({"--reconnect"});
  click(kConnectX, kConnectY);
  ASSERT_TRUE(stopReachesTheStation()) << "simulator: " << simulatorSaid();

  simulator_.reset();  // unplugged: the line hangs up and the link goes
  ASSERT_TRUE(eventually([&] { return monitorSaid().find("hung up") != std::string::npos; }, 10s))
      << monitorSaid();
  startSimulator();  // back, a new pseudo-terminal behind the same link
  EXPECT_TRUE(stopReachesTheStation()) << "simulator: " << simulatorSaid() << "\nmonitor: " << monitorSaid();

  monitor_->signal(SIGTERM);
  const auto status = monitor_->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
}

// Closing never waits for the display: with the X server stopped a SIGTERM
// still ends the monitor with 0 within 3 s, its port closed without the GUI
// thread; a second signal ends it at once.
TEST_F(MonitorWithSimulator, ASignalWithTheDisplayStoppedEndsWithZeroWithin3s) {
  connectThenStopTheDisplay();
  const auto start = std::chrono::steady_clock::now();
  monitor_->signal(SIGTERM);
  const auto status = monitor_->waitForExit(3s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  const std::string said = monitorSaid();
  EXPECT_NE(said.find("lotrix: the window did not close within 2000 ms (is the display responding?); "
                      "serial port closed, ending without the display\n"),
            std::string::npos)
      << said;
}

TEST_F(MonitorWithSimulator, ASecondSignalWithTheDisplayStoppedEndsAtOnce) {
  connectThenStopTheDisplay();
  monitor_->signal(SIGTERM);
  std::this_thread::sleep_for(200ms);
  const auto second = std::chrono::steady_clock::now();
  monitor_->signal(SIGINT);
  const auto status = monitor_->waitForExit(3s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
  EXPECT_LT(std::chrono::steady_clock::now() - second, 1500ms);  // not the 2 s of patience
  const std::string said = monitorSaid();
  EXPECT_NE(said.find("lotrix: a second close signal came; serial port closed"), std::string::npos) << said;
}

// --- The run log at every ending --------------------------------------------

// The monitor logs a run of records that the test sends over its own
// pseudo-terminal, so the CSV can be held against exactly what was sent.
class RunLogEnding : public MonitorWithSimulator {
 protected:
  static constexpr int kRecords = 40;

  std::filesystem::path logs() const { return dir_ / "logs"; }

  std::vector<std::filesystem::path> logFiles(const std::string& extension) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(logs(), error)) {
      if (entry.path().extension() == extension) found.push_back(entry.path());
    }
    return found;
  }

  static std::string running(int i) {
    return "WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=" + std::to_string(100 + i) + "GSO=1SN=40";
  }

  // Connected, kRecords records of a running process on disk, one more sent
  // (the next record's "WK=" frames it).
  void logARun() {
    pty_ = std::make_unique<PtyPair>();
    std::filesystem::create_symlink(pty_->slavePath(), dir_ / "station");
    startMonitor({"--log", logs().string()});
    click(kConnectX, kConnectY);
    ASSERT_TRUE(eventually([&] { return monitorHasThePortOpen(); }, 20s)) << monitorSaid();
    for (int i = 0; i <= kRecords; ++i) {
      pty_->send(running(i));
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(eventually([&] { return rows().size() == kRecords; }, 20s)) << rows().size();
  }

  // The thermocouple column of the run's CSV.
  std::vector<std::string> rows() {
    const auto csv = logFiles(".csv");
    if (csv.size() != 1) return {};
    std::vector<std::string> values;
    const std::string text = fileText(csv[0]);
    for (std::size_t at = text.find("\r\n"); at != std::string::npos && at + 2 < text.size();) {
      const std::size_t end = text.find("\r\n", at + 2);
      if (end == std::string::npos) break;  // a row without its end would show as missing
      const std::string row = text.substr(at + 2, end - at - 2);
      std::size_t field = 0;
      for (int comma = 0; comma < 2 && field != std::string::npos; ++comma) field = row.find(',', field) + 1;
      values.push_back(row.substr(field, row.find(',', field) - field));
      at = end;
    }
    return values;
  }

  // Every record sent is a row, in order, and the picture is whole.
  void expectTheRunComplete() {
    std::vector<std::string> expected;
    for (int i = 0; i < kRecords; ++i) expected.push_back(std::to_string(100 + i));
    EXPECT_EQ(rows(), expected);
    const auto png = logFiles(".png");
    ASSERT_EQ(png.size(), 1u);
    const QImage picture(QString::fromStdString(png[0].string()), "PNG");
    EXPECT_EQ(picture.size(), QSize(1200, 720)) << png[0];
    EXPECT_EQ(logFiles(".part").size(), 0u);
  }

  std::unique_ptr<PtyPair> pty_;
};

class RunLogEndedBySignal : public RunLogEnding, public ::testing::WithParamInterface<int> {};

TEST_P(RunLogEndedBySignal, WritesTheWholeRunAndItsPictureAndExitsWithZero) {
  logARun();
  monitor_->signal(GetParam());
  const auto status = monitor_->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status) << "\n" << monitorSaid();
  expectTheRunComplete();
}

INSTANTIATE_TEST_SUITE_P(Signals, RunLogEndedBySignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

// No ending path runs at all: every row written is in the CSV, whole, and
// the empty picture marks the run as unfinished.
TEST_F(RunLogEnding, SigkillLeavesEveryRowWrittenWhole) {
  logARun();
  monitor_->signal(SIGKILL);
  const auto status = monitor_->waitForExit(10s);
  ASSERT_TRUE(status && WIFSIGNALED(*status)) << describeStatus(status);
  std::vector<std::string> expected;
  for (int i = 0; i < kRecords; ++i) expected.push_back(std::to_string(100 + i));
  EXPECT_EQ(rows(), expected);
  const std::string text = fileText(logFiles(".csv").at(0));
  EXPECT_TRUE(text.ends_with(",on,\r\n")) << text.substr(text.size() > 80 ? text.size() - 80 : 0);
  const auto png = logFiles(".png");
  ASSERT_EQ(png.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(png[0]), 0u);
}

TEST_F(RunLogEnding, TheDisplayKilledWritesTheRunAndExitsWithThree) {
  logARun();
  server_.reset();  // Xvfb killed: the connection to the display breaks
  const auto status = monitor_->waitForExit(10s);
  ASSERT_TRUE(status && WIFEXITED(*status)) << describeStatus(status);
  EXPECT_EQ(WEXITSTATUS(*status), 3) << monitorSaid();
  EXPECT_NE(monitorSaid().find("lotrix: the connection to the display broke; serial port closed, "
                               "ending with exit status 3\n"),
            std::string::npos)
      << monitorSaid();
  expectTheRunComplete();
}

TEST_F(RunLogEnding, TheDisplayStoppedThenASignalWritesTheRunAndExitsWithZero) {
  logARun();
  server_->pause();
  std::this_thread::sleep_for(1s);
  // Framed while the display stalls: the one sent before and four of these.
  for (int i = 1; i <= 5; ++i) pty_->send(running(kRecords + i));
  std::this_thread::sleep_for(500ms);
  monitor_->signal(SIGTERM);
  const auto status = monitor_->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status) << "\n" << monitorSaid();
  EXPECT_NE(monitorSaid().find("the window did not close within 2000 ms"), std::string::npos)
      << monitorSaid();
  std::vector<std::string> expected;
  for (int i = 0; i < kRecords + 5; ++i) expected.push_back(std::to_string(100 + i));
  EXPECT_EQ(rows(), expected);
  const auto png = logFiles(".png");
  ASSERT_EQ(png.size(), 1u);
  EXPECT_EQ(QImage(QString::fromStdString(png[0].string()), "PNG").size(), QSize(1200, 720));
}

}  // namespace
}  // namespace lotrix
