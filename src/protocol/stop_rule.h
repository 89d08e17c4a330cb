#pragma once
// When the guard of --stop-above presses СТОП: while a soldering process
// runs, the second whole record in a row with the thermocouple at or above
// the limit asks for the stop; if the process still runs after it (two
// more whole records with "O="), the stop is asked for again, up to
// kMaxStopsPerRun times in a run (the run rule of protocol/run_rule.h
// says where runs are).
//
// A record that is damaged (not whole, or its thermocouple not a number)
// neither counts nor breaks the pair, so one spike of line noise asks for
// nothing; a whole record below the limit, or without "O=", ends the pair.
//
//   StopRule rule(260);
//   if (const auto stop = rule.next(record)) send(...), tell(*stop);
//   rule.interrupt();  // a new stream: no run in progress
//
// Threads: one call at a time.

#include <optional>
#include <string>

#include "protocol/record_decoder.h"
#include "protocol/run_rule.h"

namespace lotrix {

// The limit's range, °C of the thermocouple.
inline constexpr int kMinStopLimit = 1;
inline constexpr int kMaxStopLimit = 350;
// Whole records in a row that ask for a stop, and for each repeat of it.
inline constexpr int kRecordsToStop = 2;
inline constexpr int kMaxStopsPerRun = 3;

// The thermocouple of a record as a number: the value's text read strictly
// (an optional "-", digits, an optional fraction), the same under every
// locale; nothing for a missing value or one with anything else in it.
std::optional<double> thermocoupleOf(const DecodedRecord& record);

class StopRule {
 public:
  struct Stop {
    int number = 1;            // 1 for the run's first stop, up to kMaxStopsPerRun
    std::string thermocouple;  // the value's text in the record that asked for it
    // The first whole records since the stream began asked for it: the
    // limit was below the temperature at connect.
    bool atConnect = false;
  };

  explicit StopRule(int limit) : limit_(limit) {}

  std::optional<Stop> next(const DecodedRecord& record);
  void interrupt() noexcept;
  int limit() const noexcept { return limit_; }
  // Whether the record of the last next() started a run.
  bool runStarted() const noexcept { return runStarted_; }

 private:
  const int limit_;
  RunRule runs_;
  int inRow_ = 0;       // whole records in a row that count towards the next stop
  int stopsInRun_ = 0;  // stops asked for in the run in progress
  int wholeInStream_ = 0;
  bool runStarted_ = false;
};

}  // namespace lotrix
