#include "protocol/run_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event_log.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

// Records as the controller sends them, normalised: with the process flag
// while a run goes on, without it between runs; and damaged by line noise.
const std::string kRunning = "WK=35VP=1.2RL=150hG=0SrSR=1WP=3WT=210GSO=1SN=40END";
const std::string kIdle = "WK=0VP=1.2RL=40hG=0SrSR=0WP=3WT=25GSSN=0END";
const std::string kRunningNoFirmware = "WK=35RL=150hG=0SrSR=1WP=3WT=210GSO=1SN=40END";
const std::string kFlagLost = "WK=35VP=1.2RL=150hG=0SrSR=1WP=3WT=210GSO=1";  // cut before "S"

class RunWatching : public testing::DeliveryOn {
 protected:
  RunWatching() { connect(watch.onRunStart, log.tagged("start")); }

  // Feeds `steps` (record texts, or "reset") and returns the numbers of the
  // steps at which a run started.
  std::vector<int> startsIn(const std::vector<std::string>& steps) {
    std::vector<int> starts;
    for (int n = 0; n < static_cast<int>(steps.size()); ++n) {
      if (steps[n] == "reset") {
        call(watch.doReset);
      } else {
        call(watch.doRecord, TData(steps[n]));
      }
      if (!log.take().empty()) starts.push_back(n);
    }
    return starts;
  }

  RunWatch watch;
  testing::EventLog log;
};

TEST_F(RunWatching, ARunStartsWithAWholeRecordWithTheFlagWhileNoneGoesOn) {
  const struct {
    const char* what;
    std::vector<std::string> steps;
    std::vector<int> starts;
  } cases[] = {
      {"the first record counts as after none", {kRunning, kRunning}, {0}},
      {"three idle records end a run", {kIdle, kRunning, kRunning, kIdle, kIdle, kIdle, kRunning}, {1, 6}},
      {"two do not", {kRunning, kIdle, kIdle, kRunning}, {0}},
      {"a new stream ends a run", {kRunning, "reset", kRunning, kRunning}, {0, 2}},
      {"a reset while idle changes nothing", {kIdle, "reset", kIdle, kRunning}, {3}},
      {"only idle records", {kIdle, kIdle}, {}},
      // Line noise: only whole records start or end a run.
      {"a damaged record does not start one", {kRunningNoFirmware, kRunning}, {1}},
      {"nor do damaged records without the flag end one",
       {kRunning, kFlagLost + "END", kFlagLost + "END", kFlagLost + "END", kRunning}, {0}},
      {"a damaged record with the flag goes on with it",
       {kRunning, kIdle, kIdle, kRunningNoFirmware, kIdle, kIdle, kRunning}, {0}},
  };
  for (const auto& c : cases) {
    call(watch.doReset);
    EXPECT_EQ(startsIn(c.steps), c.starts) << c.what;
  }
}

}  // namespace
}  // namespace lotrix
