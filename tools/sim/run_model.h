#pragma once
// A soldering run as the controller would report it: a profile of preheat,
// soak, reflow and cooling, each run's spread around its profile by the seed
// (peak, soak and time at peak, so that runs differ as real ones do); a lower heater and a board (thermocouple) that
// follow their heaters with first-order lag; two PI controllers that set the
// heater powers. Runs repeat with an idle pause in between; a stop command ends
// the run at once. The model steps in fixed time steps, so its state depends
// only on the seed, the time reached and the times of the stop commands.

#include <cstdint>
#include <string_view>

#include "sim/random.h"
#include "sim/record_format.h"

namespace lotrix::sim {

enum class Phase { Idle, Preheat, Soak, Reflow, Cooling };

// Operating mode values sent as SR=.
inline constexpr int kModeIdle = 0;
inline constexpr int kModeHeating = 1;
inline constexpr int kModeCooling = 2;

inline constexpr std::string_view kFirmwareVersion = "1.2";

struct Profile {
  int number;
  double preheatEnd;      // board target at the end of preheat, °C
  double soakEnd;         // board target at the end of soak, °C
  double peak;            // reflow peak, °C
  double preheatSeconds;
  double soakSeconds;
  double rampSeconds;     // soak end to peak
  double holdSeconds;     // at peak
  double lowerSetpoint;   // lower heater temperature while heating, °C
  double coolEnd;         // cooling ends when the board is below this, °C
};

// The profiles stored in the simulated controller.
const Profile& profileByNumber(int number);
// How far a run strays from its profile: the peak by up to ±kPeakSpread °C,
// the soak's length by a factor from kSoakSpread, the time at the peak by
// one from kHoldSpread.
inline constexpr double kPeakSpread = 10.0;
inline constexpr double kSoakSpread[2] = {0.6, 1.3};
inline constexpr double kHoldSpread[2] = {1.0, 2.8};
Profile spreadProfile(const Profile& profile, Random& random);
inline constexpr int kProfileCount = 4;

struct SimState {
  double time = 0;            // simulated seconds since start
  Phase phase = Phase::Idle;
  int runs = 0;               // runs started so far
  int profile = 1;            // active profile number
  double target = 0;          // board target of the profile now (0 when not heating)
  double board = 0;           // board temperature, °C
  double thermocouple = 0;    // board temperature as measured (with noise), °C
  double lowerHeater = 0;     // lower heater temperature, °C
  double upperPower = 0;      // %
  double lowerPower = 0;      // %
  bool stopped = false;       // the last run was ended by a stop command
  double nextRunAt = 0;       // when idle: start of the next run
};

class RunModel {
 public:
  static constexpr double kStep = 0.05;  // integration step, s

  explicit RunModel(std::uint64_t seed);

  // Steps the model up to `time` (seconds since start); earlier times are ignored.
  void advanceTo(double time);

  // Stop command: ends a running process now; powers drop to 0 and the next run
  // starts after the idle pause. Returns false when no process was running.
  bool stop();

  const SimState& state() const { return state_; }
  // The profile of the run in progress (or the last one), with its spread.
  const Profile& runProfile() const { return run_; }
  bool processRunning() const { return state_.phase != Phase::Idle; }
  double ambient() const { return ambient_; }

 private:
  void step();
  void startRun();
  void endRun(bool stopped);
  void updateTarget(double runTime);
  void control();

  Random random_;
  Random noise_;
  Random spread_;  // of each run around its profile
  Profile run_{};
  double ambient_;
  std::uint64_t steps_ = 0;
  double runStart_ = 0;
  double runStartBoard_ = 0;
  double upperIntegral_ = 0;
  double lowerIntegral_ = 0;
  SimState state_;
};

// The record the controller sends for a state.
TelemetryRecord telemetryOf(const SimState& state);

const char* phaseName(Phase phase);

}  // namespace lotrix::sim
