#include "sim/run_model.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace lotrix::sim {

namespace {

constexpr Profile kProfiles[kProfileCount] = {
    // no  preheat soak peak  times: preheat soak ramp hold  lower  cool end
    {1, 150, 180, 245, 95, 95, 35, 20, 200, 70},
    {2, 130, 160, 220, 85, 85, 30, 20, 180, 65},
    {3, 150, 185, 250, 100, 100, 40, 25, 220, 75},
    {4, 140, 170, 235, 80, 85, 30, 15, 190, 70},
};

// Plant: the lower heater settles at ambient + kLowerGain * power; the board
// settles at ambient plus a share of the lower heater's excess plus
// kUpperGain * upper power. Both follow with first-order lag.
constexpr double kLowerGain = 300.0;
constexpr double kLowerLag = 30.0;
constexpr double kBoardCoupling = 0.5;
constexpr double kUpperGain = 260.0;
constexpr double kBoardLag = 20.0;
constexpr double kNoise = 0.4;  // thermocouple noise, ± °C

// PI controllers, in % per °C and % per °C·s.
constexpr double kLowerKp = 3.0;
constexpr double kLowerKi = 0.05;
constexpr double kUpperKp = 4.0;
constexpr double kUpperKi = 0.1;

constexpr double kCoolingMaxSeconds = 120.0;
constexpr double kIdleMinSeconds = 10.0;
constexpr double kIdleMaxSeconds = 20.0;

double lerp(double from, double to, double fraction) { return from + (to - from) * fraction; }

// One PI step around a feed-forward bias, output in 0..100 %. The integral
// stands still while the output is saturated in the error's direction, so it
// does not wind up.
double piOutput(double bias, double error, double kp, double ki, double& integral) {
  const double candidate = integral + ki * error * RunModel::kStep;
  const double output = bias + kp * error + candidate;
  const bool saturatedHigh = output > 100.0 && error > 0;
  const bool saturatedLow = output < 0.0 && error < 0;
  if (!saturatedHigh && !saturatedLow) integral = candidate;
  return std::clamp(bias + kp * error + integral, 0.0, 100.0);
}

bool heating(Phase phase) {
  return phase == Phase::Preheat || phase == Phase::Soak || phase == Phase::Reflow;
}

}  // namespace

const Profile& profileByNumber(int number) {
  return kProfiles[std::clamp(number, 1, kProfileCount) - 1];
}

Profile spreadProfile(const Profile& profile, Random& random) {
  Profile run = profile;
  run.peak += random.uniform(-kPeakSpread, kPeakSpread);
  run.soakSeconds *= random.uniform(kSoakSpread[0], kSoakSpread[1]);
  run.holdSeconds *= random.uniform(kHoldSpread[0], kHoldSpread[1]);
  return run;
}

// The spread has a random source of its own, so that the profiles and the
// pauses a seed gives stay what they were.
RunModel::RunModel(std::uint64_t seed)
    : random_(seed), noise_(seed ^ 0xA5A5'5A5A'C3C3'3C3Cull), spread_(seed ^ 0x5EED'5EED'0F0F'F0F0ull) {
  ambient_ = std::round(random_.uniform(20.0, 26.0) * 10.0) / 10.0;
  state_.board = ambient_;
  state_.thermocouple = ambient_;
  state_.lowerHeater = ambient_;
  startRun();
  control();
}

void RunModel::advanceTo(double time) {
  // Time is a step count, so reaching t in one call or in many gives the same state.
  const auto target = static_cast<std::uint64_t>(std::floor(time / kStep + 1e-9));
  while (steps_ < target) step();
}

bool RunModel::stop() {
  if (!processRunning()) return false;
  endRun(true);
  return true;
}

void RunModel::startRun() {
  ++state_.runs;
  state_.profile = random_.between(1, kProfileCount);
  run_ = spreadProfile(profileByNumber(state_.profile), spread_);
  state_.phase = Phase::Preheat;
  state_.stopped = false;
  runStart_ = state_.time;
  runStartBoard_ = state_.board;
  upperIntegral_ = 0;
  lowerIntegral_ = 0;
  updateTarget(0);
}

void RunModel::endRun(bool stopped) {
  state_.phase = Phase::Idle;
  state_.stopped = stopped;
  state_.target = 0;
  state_.upperPower = 0;
  state_.lowerPower = 0;
  state_.nextRunAt = state_.time + random_.uniform(kIdleMinSeconds, kIdleMaxSeconds);
}

void RunModel::updateTarget(double t) {
  const Profile& p = run_;
  const double soakAt = p.preheatSeconds;
  const double rampAt = soakAt + p.soakSeconds;
  const double holdAt = rampAt + p.rampSeconds;
  const double coolAt = holdAt + p.holdSeconds;
  if (t < soakAt) {
    state_.phase = Phase::Preheat;
    state_.target = lerp(std::min(runStartBoard_, p.preheatEnd), p.preheatEnd, t / p.preheatSeconds);
  } else if (t < rampAt) {
    state_.phase = Phase::Soak;
    state_.target = lerp(p.preheatEnd, p.soakEnd, (t - soakAt) / p.soakSeconds);
  } else if (t < holdAt) {
    state_.phase = Phase::Reflow;
    state_.target = lerp(p.soakEnd, p.peak, (t - rampAt) / p.rampSeconds);
  } else if (t < coolAt) {
    state_.phase = Phase::Reflow;
    state_.target = p.peak;
  } else {
    state_.phase = Phase::Cooling;
    state_.target = 0;
    if (state_.board < p.coolEnd || t >= coolAt + kCoolingMaxSeconds) endRun(false);
  }
}

void RunModel::control() {
  if (!heating(state_.phase)) {
    state_.upperPower = 0;
    state_.lowerPower = 0;
    return;
  }
  const Profile& p = run_;
  state_.lowerPower =
      piOutput(0.0, p.lowerSetpoint - state_.lowerHeater, kLowerKp, kLowerKi, lowerIntegral_);
  // Feed forward the power that holds the board at its target with the lower
  // heater's share, and let the PI part correct the lag.
  const double share = ambient_ + kBoardCoupling * (state_.lowerHeater - ambient_);
  const double feedForward = std::max(0.0, (state_.target - share) / kUpperGain * 100.0);
  state_.upperPower = piOutput(feedForward, state_.target - state_.thermocouple, kUpperKp,
                               kUpperKi, upperIntegral_);
}

void RunModel::step() {
  ++steps_;
  state_.time = static_cast<double>(steps_) * kStep;
  if (state_.phase == Phase::Idle) {
    if (state_.time >= state_.nextRunAt) startRun();
  } else {
    updateTarget(state_.time - runStart_);
  }
  control();

  const double lowerSettle = ambient_ + kLowerGain * state_.lowerPower / 100.0;
  state_.lowerHeater += kStep * (lowerSettle - state_.lowerHeater) / kLowerLag;
  const double boardSettle = ambient_ + kBoardCoupling * (state_.lowerHeater - ambient_) +
                             kUpperGain * state_.upperPower / 100.0;
  state_.board += kStep * (boardSettle - state_.board) / kBoardLag;
  state_.thermocouple = state_.board + noise_.uniform(-kNoise, kNoise);
}

TelemetryRecord telemetryOf(const SimState& s) {
  TelemetryRecord r;
  r.upperPower = static_cast<int>(std::lround(s.upperPower));
  r.firmware = std::string(kFirmwareVersion);
  r.lowerTemperature = static_cast<int>(std::lround(s.lowerHeater));
  r.unused = 0;
  r.profile = s.profile;
  r.thermocouple = static_cast<int>(std::lround(s.thermocouple));
  r.lowerPower = static_cast<int>(std::lround(s.lowerPower));
  switch (s.phase) {
    case Phase::Idle: r.mode = kModeIdle; break;
    case Phase::Preheat: r.mode = kModeHeating; r.process = 1; break;
    case Phase::Soak: r.mode = kModeHeating; r.process = 2; break;
    case Phase::Reflow: r.mode = kModeHeating; r.process = 3; break;
    case Phase::Cooling: r.mode = kModeCooling; r.process = 4; break;
  }
  return r;
}

const char* phaseName(Phase phase) {
  switch (phase) {
    case Phase::Idle: return "idle";
    case Phase::Preheat: return "preheat";
    case Phase::Soak: return "soak";
    case Phase::Reflow: return "reflow";
    case Phase::Cooling: return "cooling";
  }
  return "?";
}

}  // namespace lotrix::sim
