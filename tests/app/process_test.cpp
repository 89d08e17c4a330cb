// The real program as a process: the "/ih" path and the normal path, each
// ended by a signal. Offscreen first; then on an X server (Xvfb), where the
// windows it opens and their title bars can be read back.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "child_process.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::describeStatus;
using testing::eventually;
using testing::exitedCleanly;

// Each test starts the built binary through startProgram, looks at it while it runs, sends it a
// signal and requires a clean exit within 10 s. The plain tests judge it only by its process state
// and exit status. The OnXServer fixture adds a private X server per test, and reads window names
// and properties back through command-line tools whose output is searched as text.
const std::string kProgram = LOTRIX_BINARY;

// Starts the program and waits until its signal handlers are in place.
std::unique_ptr<ChildProcess> startProgram(std::vector<std::string> args,
                                           std::map<std::string, std::string> env = {}) {
  args.insert(args.begin(), kProgram);
  auto child = std::make_unique<ChildProcess>(std::move(args), std::move(env));
  // Before a handler is installed, SIGTERM would kill the process by its default action and the
  // exit would not count as clean. A child that has already exited ends the wait too, so callers
  // check for themselves that it still runs or shows its window.
  EXPECT_TRUE(eventually([&] { return child->catches(SIGTERM) || !child->running(); }, 20s));
  return child;
}

TEST(Process, InfoSwitchStaysInItsMessageBoxUntilSigterm) {
  auto program = startProgram({"/ih"});
  // Gives a program that would quit by itself the time to do so before running() is checked.
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(program->running()) << describeStatus(program->waitForExit(0ms));
  program->signal(SIGTERM);
  const auto status = program->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
}

class EndedBySignal : public ::testing::TestWithParam<int> {};

TEST_P(EndedBySignal, TheWindowClosesAndTheProgramExitsWithZero) {
  auto program = startProgram({});
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(program->running()) << describeStatus(program->waitForExit(0ms));
  program->signal(GetParam());
  const auto status = program->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                           return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

// --- On an X server ---------------------------------------------------------

std::string findInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // For "/usr/bin:/bin" (13 characters) start goes 0, 9, 14 and the loop ends. An empty entry
  // makes the candidate relative to the current directory.
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// The standard output of a shell command.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    ::pclose(pipe);
  }
  return out;
}

class OnXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string xvfb = findInPath("Xvfb");
    if (xvfb.empty() || findInPath("xprop").empty() || findInPath("xwininfo").empty()) {
      GTEST_SKIP() << "needs Xvfb, xprop and xwininfo";
    }
    int fds[2];
    // Xvfb picks a free display itself and writes its number and a newline to the inherited write
    // end. The read end is close-on-exec, so only the test holds it. The test's own copy of the
    // write end must be closed before reading, or a server that dies early would leave read()
    // blocked instead of giving end of file.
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

  std::unique_ptr<ChildProcess> startOnServer(std::vector<std::string> args) {
    const char* lsan = std::getenv("LSAN_OPTIONS");
    // Options already in the environment are kept, joined by a colon; an unset or empty variable
    // adds no stray separator.
    std::string lsanOptions = lsan && *lsan ? std::string(lsan) + ":" : std::string();
    lsanOptions += std::string("suppressions=") + LSAN_X11_SUPPRESSIONS;
    return startProgram(std::move(args), {{"DISPLAY", display_},
                                          {"QT_QPA_PLATFORM", "xcb"},
                                          {"LSAN_OPTIONS", lsanOptions}});
  }

  // The window tree of the server, names quoted.
  std::string windows() { return run("xwininfo -display " + display_ + " -root -tree 2>/dev/null"); }

  bool hasWindow(const std::string& name) {
    // The quotes make the whole name match, so a longer title containing it does not count.
    return windows().find("\"" + name + "\"") != std::string::npos;
  }

  std::string properties(const std::string& windowName) {
    // The 8u format prints WM_CLASS as UTF-8, which keeps its Cyrillic part comparable. The name
    // stands in single quotes in the shell command, so it must contain none.
    return run("xprop -display " + display_ + " -name '" + windowName +
               "' -notype -f WM_CLASS 8u WM_NAME _NET_WM_NAME WM_CLASS 2>/dev/null");
  }

  // The fixture outlives the test body, so the server object is destroyed after the test's own
  // program.
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

TEST_F(OnXServer, TheTitleBarShowsTheCaptionAndTheClassNamesTheProgram) {
  auto program = startOnServer({});
  ASSERT_TRUE(eventually([&] { return hasWindow("Lotrix V1.0"); }, 20s)) << windows();
  const std::string props = properties("Lotrix V1.0");
  EXPECT_NE(props.find("_NET_WM_NAME = \"Lotrix V1.0\"\n"), std::string::npos) << props;
  EXPECT_NE(props.find("WM_CLASS = \"lotrix\", \"Программа для мониторинга контроллера Lotrix\""),
            std::string::npos)
      << props;
  EXPECT_FALSE(hasWindow("Lotrix Info"));

  program->signal(SIGTERM);
  const auto status = program->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
}

TEST_F(OnXServer, InfoSwitchOpensOnlyTheMessageBox) {
  auto program = startOnServer({"/ih"});
  ASSERT_TRUE(eventually([&] { return hasWindow("Lotrix Info"); }, 20s)) << windows();
  // Leaves time for a main window to appear wrongly after the box.
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(hasWindow("Lotrix V1.0")) << windows();

  program->signal(SIGTERM);
  const auto status = program->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
}

TEST_F(OnXServer, OtherArgumentsStartTheMonitor) {
  // Near misses of the switch: other case, a longer word, not in first place, and an option of
  // Qt's own.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"/IH"}, {"/ih2"}, {"x", "/ih"}, {"-style", "fusion"}}) {
    auto program = startOnServer(args);
    EXPECT_TRUE(eventually([&] { return hasWindow("Lotrix V1.0"); }, 20s)) << args[0];
    EXPECT_FALSE(hasWindow("Lotrix Info")) << args[0];
    program->signal(SIGTERM);
    const auto status = program->waitForExit(10s);
    EXPECT_TRUE(exitedCleanly(status)) << args[0] << ": " << describeStatus(status);
    // All rounds share one server, so a window left from this round would satisfy the next round's
    // wait.
    ASSERT_TRUE(eventually([&] { return !hasWindow("Lotrix V1.0"); }, 10s));
  }
}

}  // namespace
}  // namespace lotrix
