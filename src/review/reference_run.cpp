/*
 * Loads a run to compare against, and finds such a run through a folder index. loadReferenceRun()
 * passes on the reader's error or else the reason from refusal(), and moves the recording out when
 * there is neither; lastInRun() gives just a path and does not read the run itself.
 */
#include "review/reference_run.h"

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "review/csv_records.h"

namespace lotrix::review {
namespace {

// Copies the UTF-8 bytes as they are, whatever the platform's own path encoding.
std::string textOf(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Why a run read whole cannot be a reference; empty when it can.
std::string refusal(const RunRecording& run) {
  if (run.cut) return "its last row is cut off (the file is not whole)";
  if (run.records.empty()) return "it holds no record";
  if (run.curve.empty()) return "it holds no thermocouple value";
  return {};
}

}  // namespace

ReferenceLoad loadReferenceRun(const std::filesystem::path& path) {
  RunReading::Result read = readRunFile(path);
  std::string why = read.error.empty() ? refusal(read.recording) : read.error;
  if (!why.empty()) return {std::nullopt, textOf(path) + ": " + why};
  return {ReferenceRun{textOf(path.filename()), std::move(read.recording)}, {}};
}

std::filesystem::path lastInRun(const std::filesystem::path& index) {
  std::ifstream in(index, std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<std::size_t> file, verdict;
  bool header = true;
  std::string last;
  CsvRecords records([&](const std::vector<std::string>& fields) {
    if (header) {
      header = false;
      // Columns are found by name, so their order is free; without both of them no row matches.
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] == "file") file = i;
        if (fields[i] == "verdict") verdict = i;
      }
      return;
    }
    // A row too short to hold both columns is passed over; a later match replaces an earlier one.
    if (file && verdict && *file < fields.size() && *verdict < fields.size() && fields[*verdict] == "in" &&
        !fields[*file].empty()) {
      last = fields[*file];
    }
  });
  records.feed(text);
  records.finish();  // a cut last row is not a run's
  // Without this the result would be the index's own folder.
  if (last.empty()) return {};
  // Going through u8string makes the path read the name as UTF-8.
  return index.parent_path() / std::filesystem::path(std::u8string(last.begin(), last.end()));
}

}  // namespace lotrix::review
