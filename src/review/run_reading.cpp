/*
 * Rebuilds a run from its CSV text. feed() hands the text to records_, which calls row() with the
 * fields of a record: the first is the header, the rest fill recording_. A refused header sets
 * error_, and row() then ignores what follows until finish() hands both out. readRunFile() drives
 * this over a file in blocks.
 */
#include "review/run_reading.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "review/number_text.h"

namespace lotrix::review {

RunReading::RunReading() : records_([this](const std::vector<std::string>& fields) { row(fields); }) {}

namespace {

// More records than a gap's row can stand for: days at 4 a second; a
// larger count is damage, not a gap.
constexpr double kMaxGapRecords = 1e6;

}  // namespace

bool RunReading::readHeader(const std::vector<std::string>& fields) {
  std::optional<std::size_t> time, elapsed, thermocouple, missing;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string& name = fields[i];
    if (name == "time") time = i;
    if (name == "elapsed_s") elapsed = i;
    if (name == "thermocouple") thermocouple = i;
    if (name == "missing") missing = i;
    if (name == "profile") profile_ = i;
    if (name == "lower_heater") lowerHeater_ = i;
  }
  if (!time || !elapsed || !thermocouple || !missing) {
    error_ = "not a run CSV: its first line lacks the columns time, elapsed_s, thermocouple and missing";
    return false;
  }
  time_ = *time;
  elapsed_ = *elapsed;
  thermocouple_ = *thermocouple;
  missing_ = *missing;
  fieldCount_ = fields.size();
  return true;
}

void RunReading::row(const std::vector<std::string>& fields) {
  if (!error_.empty()) return;
  if (!headerRead_) {
    headerRead_ = true;
    readHeader(fields);
    return;
  }
  RunRecording& run = recording_;
  ++run.rows;
  // The count is compared first, so this index and those below lie within the row.
  const std::optional<double> elapsed =
      fields.size() == fieldCount_ ? readNumber(fields[elapsed_]) : std::nullopt;
  if (!elapsed) {
    ++run.damagedRows;
    run.curve.addBreak();
    return;
  }
  if (run.start.empty()) run.start = fields[time_];
  run.duration = *elapsed;
  if (!fields[missing_].empty()) {  // a gap's row
    run.curve.addBreak();
    // As many records as it counts; a count that cannot be one stands for one.
    const std::optional<double> count = readNumber(fields[missing_]);
    // A count of 12 adds 12 empty records, 2.9 adds 2, and 0, a word or 2000000 adds 1.
    const bool counted = count && *count >= 1.0 && *count <= kMaxGapRecords;
    run.records.resize(run.records.size() + (counted ? static_cast<std::size_t>(*count) : 1u));
    return;
  }
  // Only the first record's row counts, even when its profile is empty; gap rows before it have
  // already returned.
  if (!profileTaken_) {
    profileTaken_ = true;
    if (profile_) run.profile = fields[*profile_];
  }
  const std::optional<double> value = readNumber(fields[thermocouple_]);
  // Pushed even without a number, so that record k stays the graph's sample k.
  run.records.push_back({value, lowerHeater_ ? readNumber(fields[*lowerHeater_]) : std::nullopt});
  if (!value) {
    run.curve.addBreak();
  } else if (!run.curve.add(*elapsed, *value)) {
    ++run.damagedRows;  // running back in time
  }
}

// Moves the results out, so call it once, after the last feed().
RunReading::Result RunReading::finish() {
  recording_.cut = records_.finish();
  if (error_.empty() && !headerRead_) error_ = "not a run CSV: it is empty";
  return {std::move(recording_), std::move(error_)};
}

RunReading::Result readRunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{}, std::string("cannot read: ") + std::strerror(errno)};
  RunReading reading;
  char buffer[1 << 16];
  while (in) {
    // The last read comes short and fails the stream, yet gcount() still tells its bytes: a file
    // of 70000 bytes gives 65536, then 4464.
    in.read(buffer, sizeof buffer);
    reading.feed(std::string_view(buffer, static_cast<std::size_t>(in.gcount())));
  }
  if (in.bad()) return {{}, "cannot read: input/output error"};
  return reading.finish();
}

}  // namespace lotrix::review
