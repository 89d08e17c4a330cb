#pragma once
// The reference run of --reference FILE: a run CSV of the run log, read
// whole and checked once, when it is chosen, so that what becomes of its
// file afterwards changes nothing. Its records in their order are drawn
// beside the live run's, record k at the live graph's sample k.
//
//   in:  the file's path
//   out: the run, or why it is refused, one line naming the path (UTF-8):
//        not a run CSV, no records, its last row cut off, no thermocouple
//        value

#include <filesystem>
#include <optional>
#include <string>

#include "review/run_reading.h"

namespace lotrix::review {

struct ReferenceRun {
  std::string file;  // its file's name
  RunRecording recording;
};

struct ReferenceLoad {
  std::optional<ReferenceRun> run;
  std::string error;  // when there is none: "PATH: reason"
};

ReferenceLoad loadReferenceRun(const std::filesystem::path& path);

// --reference last-in: the run CSV of the last row of a folder index
// (review/run_summary.h) whose verdict is "in", in the index's folder;
// empty when the index cannot be read or has no such row.
std::filesystem::path lastInRun(const std::filesystem::path& index);

}  // namespace lotrix::review
