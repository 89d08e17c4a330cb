// The real Windows monitor, lotrix.exe, under wine against the real (Linux)
// simulator, on the X server that the tests' wine prefix shows its desktop
// on ($DISPLAY when the prefix's server started; one test at a time): the simulator's
// pseudo-terminal is a COM port of the tests' wine prefix (a dosdevices
// link), the port field takes its number, a click connects, the readouts
// show the records' values, STOP reaches the simulator as "S", a line that
// hangs up and a COM number that does not exist open the warning box,
// closing the window exits 0, and --stop-above stops the simulator's run
// without a click.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/needs_program.h"
#include "support/wait.h"
#include "window_pixels.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using namespace lotrix::testing;

// Wine draws the frame and caption of a window itself (its windows are
// unmanaged in the tests' prefix): the client area starts this far into
// the window's X window (the default metrics of Debian's wine at 96 DPI).
constexpr int kFrameLeft = 4, kFrameTop = 23;
// Client-area places, as the Linux tests have them: the port field, the
// connect button, STOP, the process lamp and the thermocouple readout.
constexpr int kFieldX = 110, kFieldY = 104;
constexpr int kConnectX = 262, kConnectY = 104;
constexpr int kStopX = 190, kStopY = 377;
constexpr int kLampX = 6, kLampY = 377;
constexpr int kThermocoupleLeft = 190, kThermocoupleTop = 245, kThermocoupleWidth = 176, kThermocoupleHeight = 35;

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WindowsMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    LOTRIX_NEEDS(!findInPath("Xvfb").empty() && !findInPath("xdotool").empty() && !findInPath("wine").empty(),
                 "Xvfb, xdotool and wine");
    const char* prefix = std::getenv("WINEPREFIX");
    ASSERT_NE(prefix, nullptr) << "WINEPREFIX names the tests' wine prefix";
    prefix_ = prefix;
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "DISPLAY names the X server of the prefix's desktop";
    display_ = display;
    dir_ = std::filesystem::temp_directory_path() / ("lotrix-windows-e2e-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    monitor_.reset();
    simulator_.reset();
    if (!link_.empty()) std::filesystem::remove(link_);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // The simulator on a pseudo-terminal, linked as the first free COM port
  // from COM40 on; its number.
  int startSimulator() {
    const std::filesystem::path station = dir_ / "station";
    const std::string command = std::string("exec ") + LOTRIX_SIM_PATH + " --rate 20 --link " + station.string() +
                                " >/dev/null 2>" + (dir_ / "sim.err").string();
    simulator_ = std::make_unique<ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", command});
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(station); }, 10s));
    for (int n = 40; n < 256; ++n) {
      const std::filesystem::path link = std::filesystem::path(prefix_) / "dosdevices" / ("com" + std::to_string(n));
      if (::symlink(std::filesystem::read_symlink(station).c_str(), link.c_str()) == 0) {
        link_ = link;
        return n;
      }
    }
    ADD_FAILURE() << "no free COM number in the wine prefix";
    return 0;
  }

  // `arguments` as the shell reads them.
  void startMonitor(const std::string& arguments = "") {
    const std::string command = "exec \"$0\" --dlls '" LOTRIX_WINDOWS_QT_BIN "' '" LOTRIX_WINDOWS_MONITOR "' " +
                                arguments + " 2>'" + (dir_ / "monitor.err").string() + "'";
    monitor_ = std::make_unique<ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", command, LOTRIX_WINE_RUN},
                                              std::map<std::string, std::string>{{"DISPLAY", display_}, {"QT_QPA_PLATFORM", "windows"}});
    // A monitor that ends first is told at once.
    const auto start = Clock::now();
    eventually([&] { return !windowId().empty() || !monitor_->running(); }, 60s);
    ASSERT_FALSE(windowId().empty()) << "no monitor window after " << since(start).count() << " ms; the monitor "
                                     << describeStatus(monitor_->waitForExit(0ms)) << ", its stderr:\n"
                                     << monitorSaid() << "windows on the display:\n"
                                     << namedWindows(display_);
    std::this_thread::sleep_for(1s);  // the first paint
  }

  std::string windowId() {
    std::string id = run("DISPLAY=" + display_ + " xdotool search --name '^Lotrix V1.0$' 2>/dev/null");
    if (const auto end = id.find('\n'); end != std::string::npos) id.resize(end);
    return id;
  }
  std::string boxId() {
    std::string id = run("DISPLAY=" + display_ + " xdotool search --onlyvisible --name 'предупреждение$' 2>/dev/null");
    if (const auto end = id.find('\n'); end != std::string::npos) id.resize(end);
    return id;
  }
  // A click at a place of the client area.
  void click(int x, int y) {
    run("DISPLAY=" + display_ + " xdotool mousemove --window " + windowId() + " " + std::to_string(kFrameLeft + x) +
        " " + std::to_string(kFrameTop + y) + " click 1");
  }
  void typePort(int number) {
    click(kFieldX, kFieldY);
    run("DISPLAY=" + display_ + " xdotool key ctrl+a BackSpace type --delay 50 '" + std::to_string(number) + "'");
  }
  // A click on the close button of the caption that wine draws.
  void closeWindow() {
    const std::string id = windowId();
    const std::string geometry = run("DISPLAY=" + display_ + " xdotool getwindowgeometry --shell " + id);
    const auto at = geometry.find("WIDTH=");
    ASSERT_NE(at, std::string::npos) << geometry;
    const int width = std::stoi(geometry.substr(at + 6));
    run("DISPLAY=" + display_ + " xdotool mousemove --window " + id + " " + std::to_string(width - kFrameLeft - 9) +
        " 12 click 1");
  }

  struct Look {
    bool readoutLive = false;  // red digits in the thermocouple readout
    bool lampLit = false;
  };
  Look look() {
    const auto pixels = WindowPixels::grab(display_, windowId(), dir_ / "window.xwd");
    if (!pixels) return {};
    const auto isRed = [](const Rgb& c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    const int red = pixels->count(kFrameLeft + kThermocoupleLeft, kFrameTop + kThermocoupleTop, kThermocoupleWidth,
                                  kThermocoupleHeight, isRed);
    return {red > 20, pixels->at(kFrameLeft + kLampX, kFrameTop + kLampY) == Rgb{255, 0, 0}};
  }

  std::string simulatorSaid() { return fileText(dir_ / "sim.err"); }
  std::string monitorSaid() { return fileText(dir_ / "monitor.err"); }

  std::string prefix_;
  std::filesystem::path dir_, link_;
  std::string display_;
  std::unique_ptr<ChildProcess> simulator_, monitor_;
};

TEST_F(WindowsMonitor, ConnectsShowsTheRecordsSendsStopAndClosesWithZero) {
  const int port = startSimulator();
  startMonitor();
  typePort(port);
  click(kConnectX, kConnectY);
  EXPECT_TRUE(eventually([&] { return look().readoutLive; }, 30s)) << monitorSaid();
  // STOP is enabled once a record of a running process came.
  const bool stopped = eventually(
      [&] {
        click(kStopX, kStopY);
        return simulatorSaid().find("stop command received") != std::string::npos;
      },
      30s);
  EXPECT_TRUE(stopped) << "simulator: " << simulatorSaid() << "\nmonitor: " << monitorSaid();

  closeWindow();
  const auto status = monitor_->waitForExit(20s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status) << "\n" << monitorSaid();
}

// A limit below the temperature at connect: the run's first two whole
// records send the stop.
TEST_F(WindowsMonitor, TheStopGuardStopsTheRunByItself) {
  const int port = startSimulator();
  startMonitor("--stop-above 1");
  typePort(port);
  click(kConnectX, kConnectY);
  EXPECT_TRUE(eventually([&] { return simulatorSaid().find("stop command received") != std::string::npos; }, 60s))
      << "simulator: " << simulatorSaid() << "\nmonitor: " << monitorSaid();
  EXPECT_TRUE(eventually([&] { return monitorSaid().find("lotrix: stop sent by --stop-above 1: thermocouple ") !=
                                      std::string::npos; },
                         10s))
      << monitorSaid();
  EXPECT_TRUE(eventually([&] { return !boxId().empty(); }, 10s));

  closeWindow();
  const auto status = monitor_->waitForExit(20s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status) << "\n" << monitorSaid();
}

// The station's line goes away while connected (the simulator killed: its
// pseudo-terminal hangs up, as an unplugged adapter does): within 2 s the
// box, a stderr line with the system's reason, and the readouts stale.
TEST_F(WindowsMonitor, ALineThatHangsUpEndsTheConnectionWithTheBoxWithinTwoSeconds) {
  const int port = startSimulator();
  startMonitor();
  typePort(port);
  click(kConnectX, kConnectY);
  ASSERT_TRUE(eventually([&] { return look().readoutLive; }, 30s)) << monitorSaid();
  ASSERT_TRUE(boxId().empty());

  simulator_->signal(SIGKILL);
  ASSERT_TRUE(simulator_->waitForExit(5s).has_value());
  const auto gone = std::chrono::steady_clock::now();
  EXPECT_TRUE(eventually([&] { return !boxId().empty(); }, 2s)) << monitorSaid();
  const auto boxAfter = std::chrono::steady_clock::now() - gone;
  EXPECT_LT(boxAfter, 2s) << std::chrono::duration_cast<std::chrono::milliseconds>(boxAfter).count() << " ms";
  const std::string line = "lotrix: COM" + std::to_string(port) + ": the serial line failed: ";
  EXPECT_TRUE(eventually([&] { return monitorSaid().find(line) != std::string::npos; }, 5s)) << monitorSaid();
  EXPECT_NE(monitorSaid().find("(is the adapter plugged in?)"), std::string::npos) << monitorSaid();
  EXPECT_TRUE(eventually([&] { return !look().readoutLive && !look().lampLit; }, 5s));

  closeWindow();
  const auto status = monitor_->waitForExit(20s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status) << "\n" << monitorSaid();
}

// Redirected to a file, the help and the diagnostics are UTF-8, and the help
// speaks of Windows.
TEST_F(WindowsMonitor, TheHelpAndTheDiagnosticsRedirectedAreUtf8) {
  const std::filesystem::path help = dir_ / "help.txt";
  run("'" LOTRIX_WINE_RUN "' --dlls '" LOTRIX_WINDOWS_QT_BIN "' '" LOTRIX_WINDOWS_MONITOR "' --help >'" +
      help.string() + "' 2>&1");
  const std::string text = fileText(help);
  EXPECT_NE(text.find("from the \"\xD0\xA1\xD0\xA2\xD0\x9E\xD0\x9F\" button"), std::string::npos) << text;  // СТОП
  EXPECT_NE(text.find("Ctrl+C"), std::string::npos) << text;
  EXPECT_EQ(text.find("LOTRIX_COM"), std::string::npos) << text;

  // A run log's folder on a drive that is not there: told at start, its
  // Cyrillic name in UTF-8, with backslashes.
  startMonitor("--log 'Q:/\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB'");  // Журнал
  const std::string told = "lotrix: run log: cannot create the folder Q:\\\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB: ";
  EXPECT_TRUE(eventually([&] { return monitorSaid().find(told) != std::string::npos; }, 20s)) << monitorSaid();
  closeWindow();
  const auto status = monitor_->waitForExit(20s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status) << "\n" << monitorSaid();
}

TEST_F(WindowsMonitor, AComNumberThatDoesNotExistShowsTheBoxAndStaysDisconnected) {
  startMonitor();
  typePort(249);
  click(kConnectX, kConnectY);
  EXPECT_TRUE(eventually([&] { return !boxId().empty(); }, 30s)) << monitorSaid();
  EXPECT_TRUE(eventually([&] { return monitorSaid().find("COM249") != std::string::npos; }, 10s));
  EXPECT_NE(monitorSaid().find("(is the adapter plugged in?)"), std::string::npos) << monitorSaid();
  EXPECT_FALSE(look().lampLit);

  closeWindow();
  const auto status = monitor_->waitForExit(20s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status) << "\n" << monitorSaid();
}

}  // namespace
}  // namespace lotrix
