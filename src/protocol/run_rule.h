#pragma once
// Where soldering runs are in the stream of decoded records. Only whole
// records decide: every field that the controller always sends was found
// (all but "O=", which it sends only while a process runs); line noise that
// cuts a field makes a record damaged. A run starts with a whole record that
// carries "O=" while none is in progress (after the start of a stream, or
// after a run's end); it ends with the kWholeRecordsToEnd-th whole record
// in a row without "O=", so a single record whose "O=" was lost to noise
// ends nothing.
//
//   RunRule rule;
//   if (rule.next(record) == RunRule::Step::Starts) ...
//   rule.interrupt();  // a new stream: no run in progress
//
// Threads: one call at a time.

#include "protocol/record_decoder.h"

namespace lotrix {

// Whole records without "O=" in a row that end a run (about 0.75 s of the
// controller's records).
inline constexpr int kWholeRecordsToEnd = 3;

bool isWholeRecord(const DecodedRecord& record);
bool carriesProcessFlag(const DecodedRecord& record);

class RunRule {
 public:
  enum class Step {
    Outside,  // no run in progress, and this record starts none
    Starts,   // the run's first record
    Within,   // a record of the run in progress (perhaps one of its last)
    Ends,     // the record after which no run is in progress
  };

  Step next(const DecodedRecord& record);
  void interrupt() noexcept;
  bool inRun() const noexcept { return inRun_; }

 private:
  bool inRun_ = false;
  int wholeWithoutFlag_ = 0;  // in a row, since the last record with "O="
};

}  // namespace lotrix
