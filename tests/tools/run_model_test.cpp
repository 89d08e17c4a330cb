/*
 * Checks the simulated soldering process as a function of time. The tests move a RunModel forward
 * with advanceTo, read its state or the telemetry record made from it, and compare phases,
 * temperatures and powers with what a run should show. The seed decides how the runs vary, so a
 * fixed seed makes every result repeatable. The last test also feeds the records to the review
 * code, to see how whole runs are judged.
 */
#include "sim/run_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "review/verdict.h"
#include "sim/sim_options.h"

namespace lotrix::sim {
namespace {

// A stretch of samples with the same phase and run number. Both ends are sample times, so one
// span's end lies a step before the next one's start.
struct PhaseSpan {
  Phase phase;
  int run;
  double from;
  double to;
};

// The phases the model passes through, sampled every 0.25 s.
std::vector<PhaseSpan> phaseSpans(RunModel& model, double until) {
  std::vector<PhaseSpan> spans;
  for (double t = 0; t <= until; t += 0.25) {
    model.advanceTo(t);
    const SimState& s = model.state();
    // The run number is compared too, so the same phase in a new run opens a new span.
    if (spans.empty() || spans.back().phase != s.phase || spans.back().run != s.runs) {
      spans.push_back({s.phase, s.runs, t, t});
    }
    spans.back().to = t;
  }
  return spans;
}

TEST(SimRunModel, RunsGoThroughTheProfilesPhasesAndRepeat) {
  for (const std::uint64_t seed : {1u, 2u, 99u}) {
    SCOPED_TRACE(seed);
    RunModel model(seed);
    const auto spans = phaseSpans(model, 700);
    ASSERT_GE(spans.size(), 6u);
    const Phase expected[] = {Phase::Preheat, Phase::Soak,  Phase::Reflow,
                              Phase::Cooling, Phase::Idle, Phase::Preheat};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(spans[i].phase, expected[i]) << i;
    EXPECT_EQ(spans[0].from, 0.0);  // the first run starts at once
    EXPECT_EQ(spans[5].run, 2);
    // The first run starts at 0, so the time at which Idle begins is also the run's length.
    const double runLength = spans[4].from;
    EXPECT_GT(runLength, 200.0);  // about five minutes
    EXPECT_LT(runLength, 400.0);
    // Both ends are known only to the 0.25 s sampling grid, so the upper limit leaves some room
    // above 20 s.
    const double pause = spans[5].from - spans[4].from;
    EXPECT_GE(pause, 10.0);
    EXPECT_LE(pause, 20.5);
  }
}

TEST(SimRunModel, BoardFollowsTheProfileWithLagAndPowersStayInRange) {
  RunModel model(5);
  // Taken from the model before it moves, so that the peak below is compared with the profile of
  // this very run.
  const Profile profile = model.runProfile();
  double peak = 0;
  double lagDuringRamp = 0;
  double previousBoard = model.state().board;
  for (double t = 0.25; model.state().runs == 1 && t < 600; t += 0.25) {
    model.advanceTo(t);
    const SimState& s = model.state();
    EXPECT_GE(s.upperPower, 0.0);
    EXPECT_LE(s.upperPower, 100.0);
    EXPECT_GE(s.lowerPower, 0.0);
    EXPECT_LE(s.lowerPower, 100.0);
    peak = std::max(peak, s.thermocouple);
    // Only the climb counts: once the target has reached the peak, the board can catch up and the
    // lag no longer shows.
    if (s.phase == Phase::Reflow && s.target < profile.peak) {
      lagDuringRamp = std::max(lagDuringRamp, s.target - s.board);
    }
    if (s.phase == Phase::Soak) {
      EXPECT_NEAR(s.thermocouple, s.target, 10.0) << t;
    }
    if (s.phase == Phase::Cooling || s.phase == Phase::Idle) {
      EXPECT_EQ(s.upperPower, 0.0);
      EXPECT_EQ(s.lowerPower, 0.0);
      if (s.phase == Phase::Cooling) {
        EXPECT_LT(s.board, previousBoard) << t;
      }
    }
    // Updated in every phase, so the first cooling sample is compared with the last one before it.
    previousBoard = s.board;
  }
  EXPECT_NEAR(peak, profile.peak, 8.0);
  EXPECT_GT(lagDuringRamp, 0.5);  // the board trails a rising target
}

TEST(SimRunModel, RecordsCarryModeAndProcessByPhase) {
  RunModel model(1);
  // One flag per phase, indexed by the enum's value. The check after the loop proves that each
  // phase was met, and so that each case of the switch ran.
  bool seen[5] = {};
  for (double t = 0; t < 400; t += 0.25) {
    model.advanceTo(t);
    const SimState& s = model.state();
    const TelemetryRecord r = telemetryOf(s);
    seen[static_cast<int>(s.phase)] = true;
    EXPECT_EQ(r.firmware, kFirmwareVersion);
    EXPECT_EQ(r.profile, s.profile);
    switch (s.phase) {
      case Phase::Idle:
        EXPECT_EQ(r.mode, kModeIdle);
        EXPECT_FALSE(r.process);
        break;
      case Phase::Cooling:
        EXPECT_EQ(r.mode, kModeCooling);
        // An empty optional is unequal to any number, so this also checks that the process is
        // present.
        EXPECT_EQ(r.process, 4);
        break;
      default:
        EXPECT_EQ(r.mode, kModeHeating);
        EXPECT_TRUE(r.process);
    }
  }
  EXPECT_TRUE(std::all_of(std::begin(seen), std::end(seen), [](bool b) { return b; }));
}

TEST(SimRunModel, StopEndsTheProcessAndTheNextRunFollowsAPause) {
  RunModel model(11);
  // With this seed 120 s falls in the soak with the heaters on, which the two assertions confirm
  // before the stop is tried.
  model.advanceTo(120);
  ASSERT_EQ(model.state().phase, Phase::Soak);
  ASSERT_GT(model.state().upperPower + model.state().lowerPower, 0.0);
  const double boardAtStop = model.state().board;

  // The stop takes effect at once: the state checks that follow need no advanceTo in between.
  EXPECT_TRUE(model.stop());
  EXPECT_EQ(model.state().phase, Phase::Idle);
  EXPECT_TRUE(model.state().stopped);
  EXPECT_EQ(model.state().upperPower, 0.0);
  EXPECT_EQ(model.state().lowerPower, 0.0);
  EXPECT_FALSE(telemetryOf(model.state()).process);
  EXPECT_FALSE(model.stop());  // nothing left to stop

  model.advanceTo(125);
  EXPECT_EQ(model.state().phase, Phase::Idle);
  EXPECT_LT(model.state().board, boardAtStop - 2.0);  // temperatures fall
  EXPECT_EQ(telemetryOf(model.state()).upperPower, 0);
  EXPECT_EQ(telemetryOf(model.state()).lowerPower, 0);

  // A second model with the same seed repeats the run up to the same stop, then moves in small
  // steps to find when the next run starts.
  RunModel again(11);
  again.advanceTo(120);
  again.stop();
  const double restart = [&] {
    for (double t = 120; t < 200; t += 0.25) {
      again.advanceTo(t);
      if (again.state().runs == 2) return t;
    }
    // No restart was found; -1 fails the lower limit below.
    return -1.0;
  }();
  // A pause of 10 to 20 s after the stop at 120 s gives 130 to 140 s, plus room for the sampling
  // step. The model still stands at that first sample of run 2 for the checks that follow.
  EXPECT_GE(restart, 130.0);
  EXPECT_LE(restart, 140.5);
  EXPECT_EQ(again.state().phase, Phase::Preheat);
  EXPECT_FALSE(again.state().stopped);
}

// One record a second over 700 s, stepping the model every `step` seconds.
std::vector<std::string> recordsOf(std::uint64_t seed, double stopAt, double step) {
  RunModel model(seed);
  std::vector<std::string> records;
  bool stopped = false;
  // Exact for the steps used here: 0.25 gives 4 and 0.125 gives 8, so both step sizes record at
  // the same whole seconds.
  const int stepsPerSecond = static_cast<int>(1.0 / step);
  for (int i = 0; i * step < 700; ++i) {
    const double t = i * step;
    model.advanceTo(t);
    // The stop comes after the advance and before the record, so the record of that second already
    // shows the stopped state.
    if (!stopped && t >= stopAt) stopped = model.stop();
    if (i % stepsPerSecond == 0) records.push_back(formatRecord(telemetryOf(model.state())));
  }
  return records;
}

TEST(SimRunModel, SameSeedGivesTheSameRunWhateverTheStepping) {
  const auto a = recordsOf(42, 200, 0.25);
  EXPECT_EQ(a, recordsOf(42, 200, 0.25));
  EXPECT_EQ(a, recordsOf(42, 200, 0.125));  // finer calls, same fixed steps inside
  EXPECT_NE(a, recordsOf(43, 200, 0.25));
  EXPECT_NE(a, recordsOf(42, 100, 0.25));   // the stop time matters

  // One jump against many calls of 0.7 s, which don't line up with quarter seconds. Exact equality
  // of the doubles holds only if the way the time is cut into calls leaves no trace in the result.
  RunModel once(42);
  once.advanceTo(333.3);
  RunModel stepwise(42);
  for (double t = 0; t < 333.3; t += 0.7) stepwise.advanceTo(t);
  stepwise.advanceTo(333.3);
  EXPECT_EQ(once.state().time, stepwise.state().time);
  EXPECT_EQ(once.state().thermocouple, stepwise.state().thermocouple);
  EXPECT_EQ(once.state().lowerHeater, stepwise.state().lowerHeater);
}

TEST(SimRunModel, TimeNeverRunsBackwards) {
  RunModel model(1);
  model.advanceTo(50);
  const SimState before = model.state();
  model.advanceTo(10);
  EXPECT_EQ(model.state().time, before.time);
  EXPECT_EQ(model.state().board, before.board);
}


// At the default seed and pace the runs spread around their profiles so that
// some are inside sac305's window and some outside it.
TEST(SimRunModel, RunsAtTheDefaultSeedFallBothInsideAndOutsideSac305) {
  RunModel model(kDefaultSeed);
  const review::ProcessWindow sac305 = *review::builtInWindow("sac305");
  std::vector<bool> verdicts;
  std::vector<double> peaks;
  review::RunCurve curve;
  double start = 0;
  bool inRun = false;
  const double step = 1.0 / kDefaultRate;
  for (double t = step; verdicts.size() < 8 && t < 20000; t += step) {
    model.advanceTo(t);
    const TelemetryRecord record = telemetryOf(model.state());
    // Runs are recognised from the records alone: the process field's appearance opens a run and
    // its absence closes it.
    if (record.process && !inRun) {
      inRun = true;
      start = t;
      curve = {};
    }
    if (!inRun) continue;
    // The first record without a process is added before the run is closed, so it is still part of
    // the curve. Times count from the run's first record.
    curve.add(t - start, record.thermocouple);
    if (!record.process) {
      inRun = false;
      const review::RunFigures figures = review::computeFigures(curve, sac305.thresholds);
      verdicts.push_back(review::judge(figures, sac305).in);

      peaks.push_back(*figures[review::FigureId::Peak].value);
    }
  }
  ASSERT_EQ(verdicts.size(), 8u);
  EXPECT_NE(std::count(verdicts.begin(), verdicts.end(), true), 0) << ::testing::PrintToString(peaks);
  EXPECT_NE(std::count(verdicts.begin(), verdicts.end(), false), 0) << ::testing::PrintToString(peaks);
  // The peaks differ from run to run, not only from profile to profile.
  EXPECT_GT(*std::max_element(peaks.begin(), peaks.end()) - *std::min_element(peaks.begin(), peaks.end()), 10.0);
}

}  // namespace
}  // namespace lotrix::sim
