// scripts/run.sh on a machine without a display: it starts Xvfb and says
// which display it is, runs the simulator and the monitor on it, and a
// SIGTERM or SIGINT to the script ends all of them.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/x_server.h"
#include "support/wait.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using namespace lotrix::testing;  // the test support

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Parent and command name of a live process; empty when it is gone or a zombie.
std::pair<pid_t, std::string> processInfo(pid_t pid) {
  const std::string stat = readAll("/proc/" + std::to_string(pid) + "/stat");
  const auto open = stat.find('('), close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return {0, {}};
  std::istringstream rest(stat.substr(close + 2));
  char state = 0;
  pid_t parent = 0;
  rest >> state >> parent;
  if (state == 'Z') return {0, {}};
  return {parent, stat.substr(open + 1, close - open - 1)};
}

// Every live process below `root`, by pid and name.
std::map<pid_t, std::string> descendants(pid_t root) {
  std::map<pid_t, pid_t> parents;
  std::map<pid_t, std::string> names;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    const auto [parent, command] = processInfo(pid);
    if (command.empty()) continue;
    parents[pid] = parent;
    names[pid] = command;
  }
  std::map<pid_t, std::string> below;
  std::set<pid_t> frontier{root};
  while (!frontier.empty()) {
    std::set<pid_t> next;
    for (const auto& [pid, parent] : parents) {
      if (frontier.count(parent) && !below.count(pid)) {
        below[pid] = names[pid];
        next.insert(pid);
      }
    }
    frontier = std::move(next);
  }
  return below;
}

bool hasProcess(const std::map<pid_t, std::string>& processes, const std::string& name) {
  for (const auto& [pid, command] : processes) {
    if (command == name) return true;
  }
  return false;
}

// How the script is told to end: a signal to it alone (a kill), or to its
// whole process group, as Ctrl+C in its terminal does.
struct Ending {
  int signal;
  bool toTheGroup;
};
void PrintTo(const Ending& ending, std::ostream* os) {
  *os << "signal " << ending.signal << (ending.toTheGroup ? " to the process group" : "");
}

class RunScript : public ::testing::TestWithParam<Ending> {
 protected:
  void SetUp() override {
    if (findInPath("Xvfb").empty()) GTEST_SKIP() << "needs Xvfb";
    output_ = fs::temp_directory_path() / ("lotrix-run-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(GetParam().signal) + (GetParam().toTheGroup ? "g" : ""));
  }
  void TearDown() override { fs::remove(output_); }

  fs::path output_;
};

TEST_P(RunScript, SaysWhichDisplayItStartedAndLeavesNothingRunning) {
  // In a process group of its own (setsid execs it in place), as a shell
  // starts a command in a terminal.
  ChildProcess script(
      {"/bin/bash", "-c", "exec setsid '" LOTRIX_SOURCE_DIR "/scripts/run.sh' >'" + output_.string() + "' 2>&1"},
      {{"LOTRIX_BUILD", LOTRIX_BUILD_DIR},
       {"DISPLAY", ""},
       {"WAYLAND_DISPLAY", ""},
       {"LSAN_OPTIONS", testing::lsanOptionsWith(LSAN_X11_SUPPRESSIONS)}});

  std::map<pid_t, std::string> started;
  const bool allUp = eventually(
      [&] {
        started = descendants(script.pid());
        return readAll(output_).find("Monitor running") != std::string::npos &&
               hasProcess(started, "lotrix") && hasProcess(started, "lotrix-sim") &&
               hasProcess(started, "Xvfb");
      },
      20s);
  ASSERT_TRUE(allUp) << readAll(output_);
  const std::string said = readAll(output_);
  EXPECT_NE(said.find("No display found: started Xvfb on :"), std::string::npos) << said;
  EXPECT_NE(said.find("import -display :"), std::string::npos) << said;

  // The monitor and the simulator have their handlers set (a slow start, as
  // under the sanitizers, must not let the signal kill them), and the
  // monitor's window is up.
  ASSERT_TRUE(eventually(
      [&] {
        for (const auto& [pid, name] : started) {
          if ((name == "lotrix" || name == "lotrix-sim") &&
              !(processCatches(pid, SIGINT) && processCatches(pid, SIGTERM))) {
            return false;
          }
        }
        return true;
      },
      20s));
  std::this_thread::sleep_for(500ms);
  const Ending ending = GetParam();
  if (ending.toTheGroup) {
    ::kill(-script.pid(), ending.signal);
  } else {
    script.signal(ending.signal);
  }
  const auto status = script.waitForExit(15s);
  ASSERT_TRUE(status) << "the script did not end\n" << readAll(output_);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + ending.signal)
      << describeStatus(status);
  for (const auto& [pid, name] : started) {
    EXPECT_TRUE(processInfo(pid).second.empty()) << name << " (" << pid << ") still runs";
  }
  // The display outlives the monitor: no broken X connection is reported.
  const std::string all = readAll(output_);
  EXPECT_EQ(all.find("X11"), std::string::npos) << all;
  EXPECT_EQ(all.find("display broke"), std::string::npos) << all;
  // The monitor ends first, on one signal: it sees no hang-up of the line.
  EXPECT_EQ(all.find("hung up"), std::string::npos) << all;
  EXPECT_EQ(all.find("second close signal"), std::string::npos) << all;
}

// What follows "--" goes to the monitor.
TEST(RunScriptOptions, PassWhatFollowsTheirMarkToTheMonitor) {
  if (findInPath("Xvfb").empty()) GTEST_SKIP() << "needs Xvfb";
  const fs::path output = fs::temp_directory_path() / ("lotrix-run-options-" + std::to_string(::getpid()));
  ChildProcess script({"/bin/bash", "-c",
                       "exec setsid '" LOTRIX_SOURCE_DIR "/scripts/run.sh' -- --bogus >'" + output.string() + "' 2>&1"},
                      {{"LOTRIX_BUILD", LOTRIX_BUILD_DIR},
                       {"DISPLAY", ""},
                       {"WAYLAND_DISPLAY", ""},
                       {"LSAN_OPTIONS", testing::lsanOptionsWith(LSAN_X11_SUPPRESSIONS)}});
  const auto status = script.waitForExit(30s);
  const std::string said = readAll(output);
  fs::remove(output);
  ASSERT_TRUE(status) << "the script did not end\n" << said;
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << describeStatus(status) << "\n" << said;
  EXPECT_NE(said.find("--bogus"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Signals, RunScript,
                         ::testing::Values(Ending{SIGTERM, false}, Ending{SIGINT, false}, Ending{SIGINT, true}),
                         [](const auto& test) {
                           if (test.param.toTheGroup) return std::string("CtrlC");
                           return std::string(test.param.signal == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
}  // namespace lotrix
