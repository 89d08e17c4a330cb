/*
 * Follows runs as a two-state machine: a whole record with the flag opens a run, and enough whole
 * records without it close the run. Damaged records can prolong a run but never start or end one.
 */
#include "protocol/run_rule.h"

#include "protocol/telemetry_field.h"

namespace lotrix {

bool isWholeRecord(const DecodedRecord& record) {
  for (const Field field : kFields) {
    if (field != Field::ProcessOn && record.lastValue(field) == nullptr) return false;
  }
  return true;
}

bool carriesProcessFlag(const DecodedRecord& record) {
  return record.lastValue(Field::ProcessOn) != nullptr;
}

RunRule::Step RunRule::next(const DecodedRecord& record) {
  const bool whole = isWholeRecord(record);
  if (!inRun_) {
    if (!whole || !carriesProcessFlag(record)) return Step::Outside;
    inRun_ = true;
    wholeWithoutFlag_ = 0;
    return Step::Starts;
  }
  // A damaged record with "O=" says the run goes on too.
  if (carriesProcessFlag(record)) {
    wholeWithoutFlag_ = 0;
    return Step::Within;
  }
  // A damaged record skips the increment without clearing the count: whole, whole, damaged, whole,
  // all without "O=", still ends the run at the last one.
  if (whole && ++wholeWithoutFlag_ == kWholeRecordsToEnd) {
    inRun_ = false;
    return Step::Ends;
  }
  return Step::Within;
}

void RunRule::interrupt() noexcept {
  inRun_ = false;
  wholeWithoutFlag_ = 0;
}

}  // namespace lotrix
