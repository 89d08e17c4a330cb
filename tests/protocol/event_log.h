#pragma once
// A test element that writes every value it receives into one shared log,
// tagged by the input it came through, so the order across outputs shows.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/points.h"

namespace lotrix::testing {

class EventLog : NonCopyable {
 public:
  // Entries read "<tag>:<value as text>", or just "<tag>" for a value of the
  // nothing kind.
  Input tagged(std::string tag) {
    tags_.push_back(std::move(tag));
    return input<&EventLog::record>(this, static_cast<std::uint16_t>(tags_.size() - 1));
  }

  std::vector<std::string> entries;

  // Returns the entries logged so far and starts afresh.
  std::vector<std::string> take() { return std::exchange(entries, {}); }

 private:
  void record(TData& d, std::uint16_t n) {
    entries.push_back(d.isNull() ? tags_[n] : tags_[n] + ":" + d.toStr());
  }
  std::vector<std::string> tags_;
};

}  // namespace lotrix::testing
