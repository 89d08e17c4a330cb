#pragma once
// Line faults for testing a receiver: a record's bytes go out in several write
// bursts split inside a marker, with blanks (0x20) inside values, junk bytes
// after the record (before the next "WK="), or one field missing now and then.
// The choices come from the seed, so a run with faults repeats exactly.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/random.h"
#include "sim/record_format.h"

namespace lotrix::sim {

struct FaultRates {
  double split = 0.35;         // split the record's bytes inside a marker
  double blanks = 0.25;        // put one or two blanks inside values
  double junk = 0.15;          // append 1..4 junk bytes after the record
  double missingField = 0.04;  // leave out one field other than WK=
};

// Bytes that junk is drawn from: no letters, digits, '.', '-', '%', NUL or 0x01,
// so junk can neither form a marker nor alter a number, and it joins text
// unchanged.
inline constexpr char kJunkBytes[] = "\r\n#*~!?;:|\x7F\xB0";

class FaultInjector {
 public:
  explicit FaultInjector(std::uint64_t seed, FaultRates rates = {});

  // The write bursts that carry one record with faults applied. Joined, they
  // give the record's bytes as they go on the line. Never empty; a burst is
  // never empty.
  std::vector<std::string> apply(std::vector<RecordField> fields);

 private:
  Random random_;
  FaultRates rates_;
};

}  // namespace lotrix::sim
