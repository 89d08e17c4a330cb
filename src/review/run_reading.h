#pragma once
// A run CSV of the run log (runlog/run_csv.h) read back, in pieces as it is
// written or whole from its file: the thermocouple's line against
// elapsed_s, and what the index needs of the run. The columns are found by
// their names in the header, so that CSVs of earlier versions read too:
// time, elapsed_s, thermocouple and missing are required, profile and
// lower_heater are read when they are there.
//
// A gap row (a count in missing), a record without a number in its
// thermocouple column and a damaged row (a field count other than the
// header's, elapsed_s not a number or running back) each break the line;
// damaged rows are counted, and a last row without its line end (a file
// cut mid-row) is left out and told.
//
//   in:  the CSV's text, through feed() in any pieces, then finish()
//   out: a RunRecording; an error when the text is not a run CSV

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "review/csv_records.h"
#include "review/curve.h"

namespace lotrix::review {

// One record of the run as the live graph drew it: record k of the run is
// the graph's sample k. Empty values: not a number in the row, or a record
// the run log left out (a gap's row stands for its count of them).
struct RecordValues {
  std::optional<double> thermocouple;
  std::optional<double> lowerHeater;
};

struct RunRecording {
  std::string start;    // the time column of the first row
  std::string profile;  // of the first record's row; empty when it has none
  std::optional<double> duration;  // elapsed_s of the last row
  RunCurve curve;
  std::vector<RecordValues> records;  // in their order; damaged rows are not among them
  std::size_t rows = 0;         // after the header
  std::size_t damagedRows = 0;
  bool cut = false;             // the last row had no line end
};

class RunReading {
 public:
  RunReading();
  RunReading(const RunReading&) = delete;
  RunReading& operator=(const RunReading&) = delete;

  void feed(std::string_view text) { records_.feed(text); }
  // The run as read; an error, one line, when the text is not a run CSV
  // (no header, or one without the columns needed).
  struct Result {
    RunRecording recording;
    std::string error;
  };
  Result finish();

 private:
  void row(const std::vector<std::string>& fields);
  bool readHeader(const std::vector<std::string>& fields);

  CsvRecords records_;
  RunRecording recording_;
  bool headerRead_ = false;
  std::string error_;
  std::size_t fieldCount_ = 0;
  std::size_t time_ = 0, elapsed_ = 0, thermocouple_ = 0, missing_ = 0;
  std::optional<std::size_t> profile_;
  std::optional<std::size_t> lowerHeater_;
  bool profileTaken_ = false;
};

// The run CSV at `path`; an error "cannot read: …" or "not a run CSV: …"
// when it cannot be had.
RunReading::Result readRunFile(const std::filesystem::path& path);

}  // namespace lotrix::review
