// The real monitor against the real simulator on an X server: discovery
// proposes the simulator's port, a click on "Подключить" connects, records
// enable the STOP button, and a click on it reaches the simulator as "S".

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/child_process.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::describeStatus;
using testing::eventually;
using testing::exitedCleanly;

// Where the connect and STOP buttons lie in the window's client area.
constexpr int kConnectX = 262, kConnectY = 104;
constexpr int kStopX = 190, kStopY = 377;

std::string findInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MonitorWithSimulator : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string xvfb = findInPath("Xvfb");
    if (xvfb.empty() || findInPath("xdotool").empty()) GTEST_SKIP() << "needs Xvfb and xdotool";
    dir_ = std::filesystem::temp_directory_path() /
           ("lotrix-e2e-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        xvfb, "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0",
        "1280x1024x24"});
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_ = ":" + number;
  }
  void TearDown() override {
    monitor_.reset();
    simulator_.reset();
    server_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  void startSimulator() {
    const std::string command = std::string("exec ") + LOTRIX_SIM_PATH + " --rate 20 --link " +
                                (dir_ / "station").string() + " >/dev/null 2>" +
                                (dir_ / "sim.err").string();
    simulator_ = std::make_unique<ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", command});
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(dir_ / "station"); }, 10s));
  }

  void startMonitor() {
    const char* lsan = std::getenv("LSAN_OPTIONS");
    std::string lsanOptions = lsan && *lsan ? std::string(lsan) + ":" : std::string();
    lsanOptions += std::string("suppressions=") + LSAN_X11_SUPPRESSIONS;
    monitor_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{LOTRIX_BINARY},
        std::map<std::string, std::string>{{"DISPLAY", display_},
                                           {"QT_QPA_PLATFORM", "xcb"},
                                           {"LSAN_OPTIONS", lsanOptions},
                                           {"LOTRIX_COM1", (dir_ / "station").string()}});
    ASSERT_TRUE(eventually([&] { return !windowId().empty(); }, 20s)) << "no monitor window";
  }

  std::string windowId() {
    std::string id = run("DISPLAY=" + display_ + " xdotool search --name '^Lotrix V1.0$' 2>/dev/null");
    if (const auto end = id.find('\n'); end != std::string::npos) id.resize(end);
    return id;
  }

  void click(int x, int y) {
    run("DISPLAY=" + display_ + " xdotool mousemove --window " + windowId() + " " +
        std::to_string(x) + " " + std::to_string(y) + " click 1");
  }

  std::string simulatorSaid() { return fileText(dir_ / "sim.err"); }

  std::filesystem::path dir_;
  std::string display_;
  std::unique_ptr<ChildProcess> server_, simulator_, monitor_;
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

}  // namespace
}  // namespace lotrix
