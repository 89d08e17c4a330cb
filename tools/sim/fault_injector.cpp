/*
 * Takes a record's fields, damages them by chance and returns the bytes as one or two write
 * bursts. The steps build on each other: field and blank faults change the fields, the text is
 * then joined while marker positions are noted, junk goes on the end, and the split comes last.
 * All draws share one random source, so changing their number or order changes every later fault
 * for a given seed.
 */
#include "sim/fault_injector.h"

#include <cstring>

namespace lotrix::sim {

// The XOR gives this source another starting value than RunModel's sources have for the same seed.
FaultInjector::FaultInjector(std::uint64_t seed, FaultRates rates)
    : random_(seed ^ 0x0F0F'1234'ABCD'9876ull), rates_(rates) {}

// The fields must not be empty, since the blank and split steps pick an index up to size minus
// one.
std::vector<std::string> FaultInjector::apply(std::vector<RecordField> fields) {
  // Field 0 is WK=, the framing marker: it always stays.
  if (fields.size() > 1 && random_.chance(rates_.missingField)) {
    fields.erase(fields.begin() + random_.between(1, static_cast<int>(fields.size()) - 1));
  }
  if (random_.chance(rates_.blanks)) {
    const int count = random_.between(1, 2);
    for (int i = 0; i < count; ++i) {
      std::string& value = fields[random_.between(0, static_cast<int>(fields.size()) - 1)].value;
      // The position may equal the value's length, so a blank can also land before the first or
      // after the last character.
      value.insert(static_cast<std::size_t>(random_.between(0, static_cast<int>(value.size()))), 1,
                   ' ');
    }
  }

  // Where each marker (key or trailer) stands in the record's text.
  std::string text;
  std::vector<std::pair<std::size_t, std::size_t>> markers;  // position, length
  for (const RecordField& f : fields) {
    markers.emplace_back(text.size(), f.key.size());
    text += f.key;
    text += f.value;
    if (!f.trailer.empty()) markers.emplace_back(text.size(), f.trailer.size());
    text += f.trailer;
  }
  // Junk is appended after the markers were noted, so their positions still hold and a split never
  // falls inside the junk.
  if (random_.chance(rates_.junk)) {
    const int count = random_.between(1, 4);
    for (int i = 0; i < count; ++i) {
      text.push_back(kJunkBytes[random_.between(0, static_cast<int>(std::strlen(kJunkBytes)) - 1)]);
    }
  }

  std::vector<std::string> bursts;
  if (random_.chance(rates_.split)) {
    const auto [at, length] = markers[random_.between(0, static_cast<int>(markers.size()) - 1)];
    // The cut leaves at least one byte of the marker on each side: "WK=" at 0 is cut at 1 or 2.
    // This needs markers of two bytes or more and keeps both bursts from being empty.
    const std::size_t cut = at + static_cast<std::size_t>(random_.between(1, static_cast<int>(length) - 1));
    bursts.push_back(text.substr(0, cut));
    bursts.push_back(text.substr(cut));
  } else {
    bursts.push_back(std::move(text));
  }
  return bursts;
}

}  // namespace lotrix::sim
