#pragma once
// Finds a record's fields the way the monitor does: each key up to the first
// following terminator, in the record text with "END" appended. Tests use it to
// check that what the simulator sends reads back as the values it meant.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lotrix::sim::testing {

inline std::map<std::string, std::string> receiverFields(std::string_view record) {
  static const std::pair<std::string_view, std::string_view> kFields[] = {
      {"WT=", "GS"}, {"RL=", "h"}, {"WP=", "WT"}, {"SR=", "WP"}, {"WK=", "VP"},
      {"SN=", "END"}, {"VP=", "RL"}, {"hG=", "Sr"}, {"O=", "S"},
  };
  const std::string text = std::string(record) + "END";
  std::map<std::string, std::string> found;
  for (const auto& [key, terminator] : kFields) {
    const auto at = text.find(key);
    if (at == std::string::npos) continue;
    const auto end = text.find(terminator, at + key.size());
    if (end == std::string::npos) continue;
    found[std::string(key)] = text.substr(at + key.size(), end - at - key.size());
  }
  return found;
}

// The records of a stream: the text from each "WK=" to the next. The text in
// front of the first marker is dropped; the piece after the last marker is
// kept only when `lastIsComplete` (the stream ended cleanly after it).
inline std::vector<std::string> splitRecords(std::string_view stream, bool lastIsComplete) {
  std::vector<std::string> records;
  auto at = stream.find("WK=");
  while (at != std::string_view::npos) {
    const auto next = stream.find("WK=", at + 3);
    if (next == std::string_view::npos) {
      if (lastIsComplete) records.emplace_back(stream.substr(at));
      break;
    }
    records.emplace_back(stream.substr(at, next - at));
    at = next;
  }
  return records;
}

inline bool isNumber(std::string_view value) {
  if (value.empty()) return false;
  for (const char c : value) {
    if ((c < '0' || c > '9') && c != '.') return false;
  }
  return true;
}

}  // namespace lotrix::sim::testing
