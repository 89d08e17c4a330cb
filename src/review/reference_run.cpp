#include "review/reference_run.h"

#include <utility>

namespace lotrix::review {
namespace {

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

}  // namespace lotrix::review
