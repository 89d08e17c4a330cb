/*
 * Decides when a stop is due by combining the run rule with a count of qualifying whole records.
 * Each record first moves the run state, then either clears the count, leaves it alone or raises
 * it. Reaching kRecordsToStop yields a Stop and starts a new count for the repeat.
 */
#include "protocol/stop_rule.h"

#include <charconv>
#include <cmath>

#include "protocol/telemetry_field.h"

namespace lotrix {

std::optional<double> thermocoupleOf(const DecodedRecord& record) {
  const std::string* value = record.lastValue(Field::Thermocouple);
  if (value == nullptr || value->empty()) return std::nullopt;
  // Keeps out "inf" and "nan", which from_chars would accept.
  for (const char c : *value) {
    if ((c < '0' || c > '9') && c != '.' && c != '-') return std::nullopt;
  }
  double number = 0.0;
  const char* end = value->data() + value->size();
  const auto [stop, error] = std::from_chars(value->data(), end, number, std::chars_format::fixed);
  // The stop != end test rejects leftovers: "1.2.3" parses as 1.2 and leaves ".3".
  if (error != std::errc() || stop != end || !std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<StopRule::Stop> StopRule::next(const DecodedRecord& record) {
  const RunRule::Step step = runs_.next(record);
  runStarted_ = step == RunRule::Step::Starts;
  if (runStarted_) stopsInRun_ = 0;
  if (step == RunRule::Step::Outside || step == RunRule::Step::Ends) {
    inRow_ = 0;
    // Whole records outside a run count too, so a stop after idle records is not marked atConnect.
    if (isWholeRecord(record)) ++wholeInStream_;
    return std::nullopt;
  }
  const std::optional<double> thermocouple = thermocoupleOf(record);
  // Returns without touching inRow_: with limit 260, the readings 261, damaged, 262 still ask for
  // a stop.
  if (!isWholeRecord(record) || !thermocouple) return std::nullopt;
  ++wholeInStream_;
  if (!carriesProcessFlag(record) || stopsInRun_ == kMaxStopsPerRun) {
    inRow_ = 0;
    return std::nullopt;
  }
  // The first stop needs the limit reached; a repeat only the process
  // still running.
  if (stopsInRun_ == 0 && *thermocouple < limit_) {
    inRow_ = 0;
    return std::nullopt;
  }
  // With limit 260, 261 and 262 give stop 1; then 255 and 250 with "O=" give stop 2.
  if (++inRow_ < kRecordsToStop) return std::nullopt;
  inRow_ = 0;
  ++stopsInRun_;
  return Stop{stopsInRun_, *record.lastValue(Field::Thermocouple),
              stopsInRun_ == 1 && wholeInStream_ == kRecordsToStop};
}

void StopRule::interrupt() noexcept {
  runs_.interrupt();
  inRow_ = 0;
  stopsInRun_ = 0;
  wholeInStream_ = 0;
  runStarted_ = false;
}

}  // namespace lotrix
