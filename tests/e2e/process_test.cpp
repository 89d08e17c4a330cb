// The real program as a process: the "/ih" path and the normal path, each
// ended by a signal. Offscreen first; then on an X server (Xvfb), where the
// windows it opens and their title bars can be read back.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "support/child_process.h"
#include "core/version.h"
#include "support/x_server.h"
#include "support/needs_program.h"
#include "support/wait.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using namespace lotrix::testing;  // the test support

const std::string kProgram = LOTRIX_BINARY;

// Starts the program and waits until its signal handlers are in place.
std::unique_ptr<ChildProcess> startProgram(std::vector<std::string> args,
                                           std::map<std::string, std::string> env = {}) {
  args.insert(args.begin(), kProgram);
  auto child = std::make_unique<ChildProcess>(std::move(args), std::move(env));
  EXPECT_TRUE(eventually([&] { return child->catches(SIGTERM) || !child->running(); }, 20s));
  return child;
}

TEST(Process, InfoSwitchStaysInItsMessageBoxUntilSigterm) {
  auto program = startProgram({"/ih"});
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

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

// --help, --version and a bad option print, and exit, without a display.
TEST(Process, PrintsAndExitsWithoutADisplay) {
  const std::string program =
      "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb '" + kProgram + "' ";
  auto stdoutOf = [&](const std::string& args) {
    return run(program + args + " 2>/dev/null; echo \"exit $?\"");
  };
  auto stderrOf = [&](const std::string& args) {
    return run(program + args + " 2>&1 >/dev/null; echo \"exit $?\"");
  };
  EXPECT_EQ(stdoutOf("--version"), "lotrix " + std::string(kVersion) + "\nexit 0\n");
  EXPECT_EQ(stderrOf("--version"), "exit 0\n");

  const std::string help = stdoutOf("--help");
  EXPECT_NE(help.find("LOTRIX_COM<N>"), std::string::npos) << help;
  EXPECT_TRUE(help.ends_with("\nexit 0\n")) << help;

  EXPECT_EQ(stdoutOf("--bogus"), "exit 2\n");
  EXPECT_EQ(stderrOf("--bogus"), "lotrix: Unknown option '--bogus'. Try 'lotrix --help'.\nexit 2\n");

  // Output that cannot be written is not a success.
  for (const char* args : {"--version", "--help"}) {
    EXPECT_EQ(run(program + args + " 2>&1 >/dev/full; echo \"exit $?\""),
              "lotrix: cannot write the output: No space left on device\nexit 1\n")
        << args;
  }
  // The network is printed after the application object has taken the
  // desktop's locale, so the system's message is in its language; Qt's
  // offscreen platform may add a line of its own before it.
  const std::string full = run(program + "--print-network 2>&1 >/dev/full; echo \"exit $?\"");
  EXPECT_NE(full.find("lotrix: cannot write the output: "), std::string::npos) << full;
  EXPECT_TRUE(full.ends_with("\nexit 1\n")) << full;
}

// The network is printed without a display, and Graphviz reads it.
TEST(Process, PrintsTheElementNetworkAsAGraphThatDotReads) {
  LOTRIX_NEEDS(!findInPath("dot").empty(), "dot (graphviz)");
  const std::string program = "env -u DISPLAY -u WAYLAND_DISPLAY '" + kProgram + "' ";
  const std::string graph = run(program + "--print-network 2>/dev/null");
  EXPECT_TRUE(graph.starts_with("digraph network {")) << graph;
  EXPECT_NE(graph.find("label=\"TClassMainForm_2497AB0\\nmain_form.cpp:"), std::string::npos);
  EXPECT_NE(graph.find("onRead -> in(0)\\nmain_form.cpp:"), std::string::npos);
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("lotrix-network-" + std::to_string(::getpid()) + ".dot"))
                               .string();
  EXPECT_EQ(run(program + "--print-network --reconnect 2>/dev/null >'" + file +
                "'; echo \"exit $?\""),
            "exit 0\n");
  EXPECT_EQ(run("dot -Tsvg '" + file + "' >/dev/null; echo \"exit $?\""), "exit 0\n");
  std::filesystem::remove(file);
}

// --- On an X server ---------------------------------------------------------

class OnXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    LOTRIX_NEEDS(!findInPath("Xvfb").empty() && !findInPath("xprop").empty() &&
                     !findInPath("xwininfo").empty(),
                 "Xvfb, xprop and xwininfo");
    server_ = std::make_unique<XServer>();
    display_ = server_->display();
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
  }

  std::unique_ptr<ChildProcess> startOnServer(std::vector<std::string> args) {
    const std::string lsanOptions = testing::lsanOptionsWith(LSAN_X11_SUPPRESSIONS);
    return startProgram(std::move(args), {{"DISPLAY", display_},
                                          {"QT_QPA_PLATFORM", "xcb"},
                                          {"LSAN_OPTIONS", lsanOptions}});
  }

  // The window tree of the server, names quoted.
  std::string windows() { return run("xwininfo -display " + display_ + " -root -tree 2>/dev/null"); }

  bool hasWindow(const std::string& name) {
    return windows().find("\"" + name + "\"") != std::string::npos;
  }

  std::string properties(const std::string& windowName) {
    return run("xprop -display " + display_ + " -name '" + windowName +
               "' -notype -f WM_CLASS 8u WM_NAME _NET_WM_NAME WM_CLASS 2>/dev/null");
  }

  std::unique_ptr<XServer> server_;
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
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(hasWindow("Lotrix V1.0")) << windows();

  program->signal(SIGTERM);
  const auto status = program->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
}

TEST_F(OnXServer, OtherArgumentsStartTheMonitor) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"/IH"}, {"/ih2"}, {"x", "/ih"}, {"-style", "fusion"}}) {
    auto program = startOnServer(args);
    EXPECT_TRUE(eventually([&] { return hasWindow("Lotrix V1.0"); }, 20s)) << args[0];
    EXPECT_FALSE(hasWindow("Lotrix Info")) << args[0];
    program->signal(SIGTERM);
    const auto status = program->waitForExit(10s);
    EXPECT_TRUE(exitedCleanly(status)) << args[0] << ": " << describeStatus(status);
    ASSERT_TRUE(eventually([&] { return !hasWindow("Lotrix V1.0"); }, 10s));
  }
}

// An X server starting beside the test's own one may try the same display
// number: it replaces the display's socket file and, finding the number
// taken, removes it again. The test's server must still take the monitor
// after that, also once a client has come and gone.
TEST_F(OnXServer, TheDisplayTakesTheMonitorAfterAnotherServerTriedItsNumber) {
  std::filesystem::remove("/tmp/.X11-unix/X" + display_.substr(1));
  // A server that takes no client leaves its clients waiting: hence the
  // time limits.
  const auto tree = [&] { return run("timeout 5 xwininfo -display " + display_ + " -root -tree 2>&1"); };
  tree();
  auto program = startOnServer({});
  ASSERT_TRUE(eventually([&] { return tree().find("\"Lotrix V1.0\"") != std::string::npos; }, 20s)) << tree();
  program->signal(SIGTERM);
  const auto status = program->waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
}

}  // namespace
}  // namespace lotrix
