// The real monitor against the real simulator on an X server: discovery
// proposes the simulator's port, a click on "Подключить" connects, records
// enable the STOP button, and a click on it reaches the simulator as "S"; an
// unplug is told in a warning box and turns STOP and its lamp off.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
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
  // How many stop commands reached the simulator.
  int stopsReceived() {
    const std::string said = simulatorSaid(), line = "stop command received";
    int n = 0;
    for (auto at = said.find(line); at != std::string::npos; at = said.find(line, at + 1)) ++n;
    return n;
  }
  // A key pressed on the X server (xdotool's name of it), to the focused window.
  void key(const std::string& name) { run("DISPLAY=" + display_ + " xdotool key " + name); }
  // Connected by a click on "Подключить" (which takes the focus), STOP
  // enabled by a running process.
  void connectUntilStopIsEnabled() {
    startSimulator();
    startMonitor();
    click(kConnectX, kConnectY);
    ASSERT_TRUE(eventually([&] { return stopLook().redCaption; }, 20s)) << "STOP never enabled";
  }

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
  connectUntilStopIsEnabled();  // the connect button has the focus now
  key("Tab");
  key("space");
  ASSERT_TRUE(eventually([&] { return stopsReceived() == 1; }, 10s)) << simulatorSaid();
  ASSERT_TRUE(eventually([&] { return !stopLook().redCaption; }, 10s)) << "STOP stayed enabled";
  key("space");
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(stopsReceived(), 1) << simulatorSaid();
  EXPECT_TRUE(monitorHasThePortOpen()) << "the second Space disconnected the monitor";
}

// Escape sends the stop wherever the focus is (here on "Отключить", after
// the click that connected); a Space or an Enter pressed next, to be sure,
// presses nothing: the monitor stays connected and sends no second stop.
class EscapeThenAKey : public MonitorWithSimulator, public ::testing::WithParamInterface<const char*> {};

TEST_P(EscapeThenAKey, SendsOneStopAndStaysConnected) {
  LOTRIX_NEEDS(!findInPath("xwd").empty(), "xwd");
  connectUntilStopIsEnabled();
  key("Escape");
  ASSERT_TRUE(eventually([&] { return stopsReceived() == 1; }, 10s)) << simulatorSaid();
  key(GetParam());
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(stopsReceived(), 1) << simulatorSaid();
  EXPECT_TRUE(monitorHasThePortOpen()) << GetParam() << " after Escape disconnected the monitor";
}

INSTANTIATE_TEST_SUITE_P(SpaceAndEnter, EscapeThenAKey, ::testing::Values("space", "Return"));

// A station that stops talking while its adapter stays (the simulator
// stopped): the readouts turn stale, the port stays open and no box comes;
// when it talks again they are live at once.
TEST_F(MonitorWithSimulator, ASilentStationIsShownStaleAndLiveAgainWhenItTalks) {
  LOTRIX_NEEDS(!findInPath("xwd").empty(), "xwd");
  startSimulator();
  startMonitor();
  click(kConnectX, kConnectY);
  ASSERT_TRUE(eventually([&] { return stopLook().readoutLive; }, 20s)) << "no records";
  simulator_->signal(SIGSTOP);
  ASSERT_TRUE(eventually([&] { return stopLook().readoutStale; }, 10s)) << "still live while silent";
  EXPECT_TRUE(boxId().empty()) << "a silence is no failure";
  EXPECT_TRUE(monitorHasThePortOpen());
  simulator_->signal(SIGCONT);
  EXPECT_TRUE(eventually([&] { return stopLook().readoutLive; }, 5s));
  EXPECT_TRUE(monitorHasThePortOpen());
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
      if (entry.path().extension() == extension && entry.path().filename() != "lotrix-runs.csv") {
        found.push_back(entry.path());
      }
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

// With --paste the runs are judged as they end: the folder index gets a row
// per run, the very rows lotrix-runs gives for the same CSVs (the station's
// name read back from the files' names); the summary
// box opens and the status line holds the verdict (a --fast run is squeezed
// into seconds: out of the window, in red).
TEST_F(MonitorWithSimulator, APasteJudgesEachRunInTheIndexTheBoxAndTheStatusLine) {
  const std::filesystem::path logs = dir_ / "logs";
  startSimulator("--fast --rate 2");
  startMonitor({"--log", logs.string(), "--paste", "sac305", "--station", "bench-1"});
  const auto indexRows = [&] {
    std::string text = fileText(logs / "lotrix-runs.csv");
    return std::count(text.begin(), text.end(), '\n') - (text.empty() ? 0 : 1);
  };
  const auto reviewBox = [&] {
    return run("DISPLAY=" + display_ + " xdotool search --onlyvisible --name '^Итоги процесса$' 2>/dev/null");
  };
  click(kConnectX, kConnectY);
  ASSERT_TRUE(eventually([&] { return indexRows() >= 1; }, 60s)) << monitorSaid();
  EXPECT_TRUE(eventually([&] { return !reviewBox().empty(); }, 10s));
  // The status line, the window's last 20 rows: red text in it.
  const auto statusRed = [&] {
    const auto pixels = testing::WindowPixels::grab(display_, windowId(), dir_ / "window.xwd");
    const auto isRed = [](const testing::Rgb& c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    return pixels && pixels->count(0, pixels->height() - 20, pixels->width(), 20, isRed) > 10;
  };
  EXPECT_TRUE(eventually(statusRed, 10s));
  ASSERT_TRUE(eventually([&] { return indexRows() >= 2; }, 60s)) << monitorSaid();
  simulator_.reset();
  monitor_->signal(SIGTERM);
  const auto status = monitor_->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);

  const std::string index = fileText(logs / "lotrix-runs.csv");
  const std::filesystem::path out = dir_ / "runs.csv";
  const int tool = std::system(("'" + std::string(LOTRIX_RUNS_PATH) + "' --csv --paste sac305 '" + logs.string() +
                                "' >'" + out.string() + "'")
                                   .c_str());
  EXPECT_EQ(WEXITSTATUS(tool), 1) << "--fast runs are out of the window";
  EXPECT_EQ(fileText(out), index);
  EXPECT_NE(index.find(",sac305,"), std::string::npos) << index;
}

// --reference last-in follows the runs in the window as they come: a window
// every --fast run is in, so the first run is judged with no reference, and
// each later one against the run before it (the index's reference column).
TEST_F(MonitorWithSimulator, LastInTakesEachNewerRunInTheWindowAsTheReference) {
  const std::filesystem::path logs = dir_ / "logs";
  const std::filesystem::path wide = dir_ / "wide.toml";
  {
    std::ofstream file(wide, std::ios::binary);
    file << "name = \"wide\"\nliquidus_c = 100\nsoak_min_c = 50\nsoak_max_c = 90\n\n[peak_c]\nmin = 101\nmax = 400\n";
  }
  startSimulator("--fast --rate 2");
  startMonitor({"--log", logs.string(), "--paste", wide.string(), "--reference", "last-in", "--station", "bench-1"});
  // The index's rows as fields, its header first.
  const auto indexRows = [&] {
    std::vector<std::vector<std::string>> rows;
    const std::string text = fileText(logs / "lotrix-runs.csv");
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
      std::vector<std::string> fields;
      const std::string row = text.substr(at, end - at);
      for (std::size_t from = 0;;) {
        const std::size_t comma = row.find(',', from);
        fields.push_back(row.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      rows.push_back(std::move(fields));
    }
    return rows;
  };
  click(kConnectX, kConnectY);
  ASSERT_TRUE(eventually([&] { return indexRows().size() >= 4; }, 120s)) << monitorSaid();
  // The runs that ended whole; the one the hang-up cuts short may be out.
  const std::size_t whole = indexRows().size();
  simulator_.reset();
  monitor_->signal(SIGTERM);
  const auto status = monitor_->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);

  const auto rows = indexRows();
  const auto& header = rows[0];
  const auto column = [&](const char* name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const std::size_t file = column("file"), verdict = column("verdict"), reference = column("reference");
  ASSERT_LT(reference, header.size());
  ASSERT_GE(rows.size(), whole);
  EXPECT_EQ(rows[1][reference], "") << "no run in the window before the first";
  for (std::size_t i = 1; i < whole; ++i) {
    ASSERT_EQ(rows[i].size(), header.size()) << i;
    EXPECT_EQ(rows[i][verdict], "in") << i;
    if (i > 1) {
      EXPECT_EQ(rows[i][reference], rows[i - 1][file]) << "run " << i;
    }
  }
}

// Two monitors of one station name, each with its simulator, logging into
// one folder at once for several runs: no file name is taken twice, and the
// folder index holds every run once, each row whole.
TEST_F(MonitorWithSimulator, TwoMonitorsInOneFolderKeepEveryFileAndIndexRowWhole) {
  const std::filesystem::path logs = dir_ / "logs";
  std::vector<std::unique_ptr<ChildProcess>> simulators, monitors;
  for (int i = 0; i < 2; ++i) {
    const std::filesystem::path link = dir_ / ("station" + std::to_string(i));
    simulators.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
        "/bin/sh", "-c",
        std::string("exec ") + LOTRIX_SIM_PATH + " --fast --rate 2 --link " + link.string() + " >/dev/null 2>&1"}));
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(link); }, 10s));
    monitors.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-c",
                                 "exec \"$0\" \"$@\" 2>'" + (dir_ / ("monitor" + std::to_string(i) + ".err")).string() + "'",
                                 LOTRIX_BINARY, "--log", logs.string(), "--paste", "sac305", "--station", "shop"},
        std::map<std::string, std::string>{{"DISPLAY", display_},
                                           {"QT_QPA_PLATFORM", "xcb"},
                                           {"LSAN_OPTIONS", testing::lsanOptionsWith(LSAN_X11_SUPPRESSIONS)},
                                           {"LOTRIX_COM1", link.string()}}));
  }
  std::vector<std::string> windows;
  ASSERT_TRUE(eventually(
      [&] {
        windows.clear();
        std::string ids = run("DISPLAY=" + display_ + " xdotool search --name '^Lotrix V1.0$' 2>/dev/null");
        for (std::size_t at = 0, end; (end = ids.find('\n', at)) != std::string::npos; at = end + 1) {
          windows.push_back(ids.substr(at, end - at));
        }
        return windows.size() == 2;
      },
      20s));
  // One above the other, so that each click meets its own window.
  run("DISPLAY=" + display_ + " xdotool windowmove " + windows[1] + " 0 600");
  std::this_thread::sleep_for(500ms);
  for (const std::string& window : windows) {
    run("DISPLAY=" + display_ + " xdotool mousemove --window " + window + " " + std::to_string(kConnectX) + " " +
        std::to_string(kConnectY) + " click 1");
  }
  const auto rowsOf = [&] {
    std::vector<std::string> rows;
    const std::string text = fileText(logs / "lotrix-runs.csv");
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
      rows.push_back(text.substr(at, end - at));
    }
    return rows;
  };
  ASSERT_TRUE(eventually([&] { return rowsOf().size() >= 5; }, 120s)) << rowsOf().size() << " rows";
  simulators.clear();  // hang-ups end the runs in progress
  for (auto& monitor : monitors) {
    EXPECT_TRUE(eventually([&] {
      std::size_t csv = 0;
      for (const auto& entry : std::filesystem::directory_iterator(logs)) {
        csv += entry.path().extension() == ".csv" ? 1 : 0;
      }
      return rowsOf().size() == csv;  // the header and a row per run CSV
    }, 20s));
    monitor->signal(SIGTERM);
    EXPECT_TRUE(exitedCleanly(monitor->waitForExit(10s)));
  }

  const std::vector<std::string> rows = rowsOf();
  ASSERT_FALSE(rows.empty());
  const auto fields = [](const std::string& row) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (const char c : row) {
      if (c == '"') quoted = !quoted;
      if (c == ',' && !quoted) out.emplace_back(); else out.back() += c;
    }
    return out;
  };
  const std::vector<std::string> header = fields(rows[0]);
  const std::size_t file = static_cast<std::size_t>(std::find(header.begin(), header.end(), "file") - header.begin());
  const std::size_t station = static_cast<std::size_t>(std::find(header.begin(), header.end(), "station") - header.begin());
  ASSERT_LT(station, header.size());
  std::map<std::string, int> runs;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> row = fields(rows[i]);
    ASSERT_EQ(row.size(), header.size()) << rows[i];
    EXPECT_EQ(row[station], "shop");
    EXPECT_TRUE(row[file].starts_with("lotrix-shop-")) << rows[i];
    EXPECT_TRUE(std::filesystem::exists(logs / row[file])) << rows[i];
    ++runs[row[file]];
  }
  for (const auto& [name, count] : runs) EXPECT_EQ(count, 1) << name;
  EXPECT_EQ(runs.size(), rows.size() - 1);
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

// With --reconnect, a station back behind a port that another program
// holds: the failed open is told once (one stderr line, one box); the box,
// once closed, stays closed while the tries go on; the monitor connects
// once the port is free. The monitor's COM1 is a link of the test's, which
// leads to the station's line only once that line is held.
TEST_F(MonitorWithSimulator, APortBackButHeldIsToldOnceAndConnectedOnceFree) {
  const std::filesystem::path adapter = dir_ / "adapter";
  std::filesystem::create_symlink(dir_ / "station", adapter);
  startSimulator();
  startMonitor({"--reconnect"}, {{"LOTRIX_COM1", adapter.string()}});
  click(kConnectX, kConnectY);
  ASSERT_TRUE(eventually([&] { return monitorHasThePortOpen(); }, 20s)) << monitorSaid();
  std::filesystem::remove(adapter);
  simulator_.reset();  // unplugged
  ASSERT_TRUE(eventually([&] { return monitorSaid().find("waiting for the adapter") != std::string::npos; }, 10s))
      << monitorSaid();
  ASSERT_TRUE(eventually([&] { return !boxId().empty(); }, 10s)) << "no box for the unplug";
  run("DISPLAY=" + display_ + " xdotool windowmove " + boxId() + " 700 600");

  startSimulator();
  const int holder = ::open((dir_ / "station").c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  std::filesystem::create_symlink(dir_ / "station", adapter);
  ASSERT_TRUE(eventually([&] { return monitorSaid().find("cannot open") != std::string::npos; }, 10s))
      << monitorSaid();
  const std::string box = boxId();
  ASSERT_FALSE(box.empty());
  run("DISPLAY=" + display_ + " xdotool windowfocus --sync " + box + " key Return");
  ASSERT_TRUE(eventually([&] { return boxId().empty(); }, 5s)) << "the box did not close";
  std::this_thread::sleep_for(3500ms);  // three tries or more
  EXPECT_TRUE(boxId().empty()) << "the box came back";
  const std::string said = monitorSaid();
  EXPECT_EQ(said.find("cannot open"), said.rfind("cannot open")) << said;
  EXPECT_EQ(said.find("in use by another program"), said.rfind("in use by another program")) << said;
  EXPECT_EQ(said.find("waiting for the adapter"), said.rfind("waiting for the adapter")) << said;
  EXPECT_EQ(said.find("the adapter is back"), said.rfind("the adapter is back")) << said;
  EXPECT_FALSE(monitorHasThePortOpen());

  ::close(holder);
  EXPECT_TRUE(eventually([&] { return monitorHasThePortOpen(); }, 10s)) << monitorSaid();
  EXPECT_EQ(monitorSaid(), said) << "the connect that worked said nothing more";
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
      if (entry.path().extension() == extension && entry.path().filename() != "lotrix-runs.csv") {
        found.push_back(entry.path());
      }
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

// --- The stop guard (--stop-above) ------------------------------------------

// The monitor against a pseudo-terminal that the test feeds record by
// record, so what reaches the line can be held against what was sent.
class StopGuardOnTheLine : public MonitorWithSimulator {
 protected:
  static std::string running(int thermocouple) {
    return "WK=35VP=1.2RL=150hG=0SrSR=1WP=3WT=" + std::to_string(thermocouple) + "GSO=1SN=40";
  }
  static std::string idle(int thermocouple) {
    return "WK=0VP=1.2RL=40hG=0SrSR=0WP=3WT=" + std::to_string(thermocouple) + "GSSN=0";
  }

  void connectWith(std::vector<std::string> arguments) {
    station_ = std::make_unique<PtyPair>();
    std::filesystem::create_symlink(station_->slavePath(), dir_ / "station");
    startMonitor(std::move(arguments));
    click(kConnectX, kConnectY);
    ASSERT_TRUE(eventually([&] { return monitorHasThePortOpen(); }, 20s)) << monitorSaid();
  }

  // Each record, a quarter of the controller's pace apart; the next
  // record's marker frames the last.
  void send(const std::vector<std::string>& records) {
    for (const std::string& record : records) {
      station_->send(record);
      std::this_thread::sleep_for(60ms);
    }
    station_->send("WK=");
  }

  // What the monitor has written to the line, once a second has passed
  // without a byte.
  std::string onTheLine() { return station_->receive(1s); }

  std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  void expectCleanExit() {
    monitor_->signal(SIGTERM);
    const auto status = monitor_->waitForExit(10s);
    EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status) << "\n" << monitorSaid();
  }

  std::unique_ptr<PtyPair> station_;
};

TEST_F(StopGuardOnTheLine, ASpikeSendsNothingAndTwoRecordsAtAndAboveSendOneStop) {
  connectWith({"--stop-above", "260"});
  send({running(200), running(290), running(200), running(259), running(200)});
  EXPECT_EQ(onTheLine(), "");
  EXPECT_EQ(monitorSaid().find("stop sent"), std::string::npos) << monitorSaid();

  // The process stops after the stop: nothing more goes out.
  send({running(260), running(262), idle(250), idle(240), idle(230), idle(220)});
  EXPECT_EQ(onTheLine(), "S");
  const std::string said = monitorSaid();
  EXPECT_EQ(count(said, "lotrix: stop sent by --stop-above 260: thermocouple 262 °C >= 260 °C"), 1u) << said;
  EXPECT_FALSE(boxId().empty()) << "no box told the stop";
  EXPECT_TRUE(monitorHasThePortOpen());
  expectCleanExit();
}

TEST_F(StopGuardOnTheLine, AProcessThatKeepsRunningGetsAtMostThreeStops) {
  connectWith({"--stop-above", "260"});
  std::vector<std::string> overshoot(12, running(280));
  send(overshoot);
  EXPECT_EQ(onTheLine(), "SSS");
  const std::string said = monitorSaid();
  EXPECT_EQ(count(said, "lotrix: stop sent"), 3u) << said;
  EXPECT_EQ(count(said, "(3 of 3)"), 1u) << said;
  expectCleanExit();
}

TEST_F(StopGuardOnTheLine, AStopThatCannotBeWrittenIsTheUsualFailure) {
  connectWith({"--stop-above", "260"});
  // The controller takes no more bytes, so "S" times out.
  ASSERT_TRUE(station_->fillTheLine());
  send({running(300), running(300)});
  ASSERT_TRUE(eventually([&] { return !monitorHasThePortOpen(); }, 10s)) << monitorSaid();
  const std::string said = monitorSaid();
  EXPECT_NE(said.find("the stop command did not reach the controller (0 of 1 bytes written)"), std::string::npos)
      << said;
  EXPECT_EQ(said.find("stop sent"), std::string::npos) << said;
  expectCleanExit();
}

TEST_F(StopGuardOnTheLine, WithoutTheOptionARunFarAboveAnyLimitSendsNothing) {
  connectWith({});
  std::vector<std::string> hot(12, running(350));
  send(hot);
  EXPECT_EQ(onTheLine(), "");
  EXPECT_EQ(monitorSaid().find("stop sent"), std::string::npos) << monitorSaid();
  expectCleanExit();
}

}  // namespace
}  // namespace lotrix
