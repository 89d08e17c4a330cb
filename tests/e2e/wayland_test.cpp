// The real program on a Wayland compositor (weston, headless): Qt's Wayland
// platform plugin is there, the program starts on it, and a SIGTERM ends it
// with 0.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "support/child_process.h"
#include "support/x_server.h"
#include "support/wait.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using namespace lotrix::testing;  // the test support

namespace fs = std::filesystem;

class OnWayland : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string weston = findInPath("weston");
    if (weston.empty()) GTEST_SKIP() << "needs weston";
    std::string dir = (fs::temp_directory_path() / "lotrix-wayland-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    runtimeDir_ = dir;
    compositor_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{weston, "--backend=headless-backend.so", "--socket=" + kSocket,
                                 "--idle-time=0", "--log=" + (runtimeDir_ / "weston.log").string()},
        std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", runtimeDir_.string()}});
    ASSERT_TRUE(eventually([&] { return fs::exists(runtimeDir_ / kSocket); }, 20s))
        << "weston did not start";
  }

  void TearDown() override {
    if (compositor_) {
      compositor_->signal(SIGTERM);
      compositor_->waitForExit(10s);
      compositor_.reset();
    }
    if (!runtimeDir_.empty()) fs::remove_all(runtimeDir_);
  }

  const std::string kSocket = "lotrix-test";
  fs::path runtimeDir_;
  std::unique_ptr<ChildProcess> compositor_;
};

TEST_F(OnWayland, TheMonitorRunsAndEndsOnSigterm) {
  ChildProcess program({LOTRIX_BINARY},
                       {{"XDG_RUNTIME_DIR", runtimeDir_.string()},
                        {"WAYLAND_DISPLAY", kSocket},
                        {"DISPLAY", ""},
                        {"QT_QPA_PLATFORM", "wayland"},
                        // Shared-memory buffers, as the widgets draw them: the
                        // GL driver it would load otherwise is unloaded at exit
                        // with allocations LeakSanitizer cannot name.
                        {"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "none"},
                        {"LSAN_OPTIONS", testing::lsanOptionsWith(LSAN_WAYLAND_SUPPRESSIONS)}});
  ASSERT_TRUE(eventually([&] { return program.catches(SIGTERM) || !program.running(); }, 20s));
  std::this_thread::sleep_for(1s);  // a missing platform plugin aborts during start-up
  ASSERT_TRUE(program.running()) << describeStatus(program.waitForExit(0ms));
  program.signal(SIGTERM);
  const auto status = program.waitForExit(10s);
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
}

}  // namespace
}  // namespace lotrix
