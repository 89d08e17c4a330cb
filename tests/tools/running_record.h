#pragma once
// The record of a running soldering process that the simulator's tests
// format, split and disturb: every field set, the process field present.

#include "sim/record_format.h"

namespace lotrix::sim::testing {

inline TelemetryRecord runningRecord(int mode) {
  TelemetryRecord r;
  r.upperPower = 35;
  r.firmware = "1.2";
  r.lowerTemperature = 150;
  r.unused = 0;
  r.mode = mode;
  r.profile = 3;
  r.thermocouple = 210;
  r.process = 1;
  r.lowerPower = 40;
  return r;
}

}  // namespace lotrix::sim::testing
