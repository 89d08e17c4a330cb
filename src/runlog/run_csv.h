#pragma once
// The rows of a run's CSV (RFC 4180, lines ending in CRLF): the header, a
// row per record and a row per gap, every one with the same columns:
//
//   time        local ISO 8601 with milliseconds and the UTC offset: when
//               the record was framed (a gap: its first missing record)
//   elapsed_s   seconds since the run began, three decimals
//   thermocouple ... process
//               the columns of lotrix-decode --csv (protocol/record_csv.h);
//               empty in a gap's row
//   missing     empty in a record's row; in a gap's row the number of
//               records left out there (writing fell behind the controller)
//
// Numbers are written the same under every locale.

#include <chrono>
#include <cstddef>
#include <string>

#include "protocol/record_decoder.h"

namespace lotrix {

struct RunLogRecord {
  std::chrono::system_clock::time_point framed;  // for the time column
  std::chrono::steady_clock::time_point steady;  // for elapsed_s
  DecodedRecord record;
};

// Records left out in a row: how many, and when the first was framed.
struct RunGap {
  std::size_t count = 0;
  std::chrono::system_clock::time_point framed;
  std::chrono::steady_clock::time_point steady;

  // One more record (or `n`) left out after the ones counted.
  void add(std::size_t n, std::chrono::system_clock::time_point firstFramed,
           std::chrono::steady_clock::time_point firstSteady) {
    if (count == 0) {
      framed = firstFramed;
      steady = firstSteady;
    }
    count += n;
  }
};

std::string runCsvHeader();
// `start`: when the run's first record (or the gap that begins it) was framed.
std::string runCsvRow(const RunLogRecord& record, std::chrono::steady_clock::time_point start);
std::string runCsvGapRow(const RunGap& gap, std::chrono::steady_clock::time_point start);

// 2026-12-22T10:15:03.123+01:00, local time.
std::string runCsvTime(std::chrono::system_clock::time_point t);

}  // namespace lotrix
