#include "protocol/telemetry_decoder.h"

#include <stdexcept>
#include <string>

namespace lotrix {

TelemetryDecoder::TelemetryDecoder() {
  // For the network's record only, which a decoder built per input of the
  // fuzzer does without.
  if (network::recording()) {
    nameElements({{fieldHub_, "fieldHub_"}});
    for (std::size_t n = 0; n < kFieldCount; ++n) {
      const std::string name = "searches_[" + std::string(kFieldTable[n].marker) + "]";
      nameElements({{searches_[n], name.c_str()}});
      // Left unlinked by design: a search reads the record it is given, and
      // only its found-value event is used.
      markOptional(searches_[n].onEndSearch, searches_[n].dataText);
    }
    markOptional(fieldHub_.out(kFieldCount));  // the last one stays free
  }
  for (std::size_t n = 0; n < kFieldCount; ++n) connect(fieldHub_.out(n), searches_[n].doSearch);
}

Event& TelemetryDecoder::found(Field field) {
  if (fieldIndex(field) >= kFieldCount) throw std::out_of_range("the decoder has no such field");
  return searches_[fieldIndex(field)].onSearch;
}

}  // namespace lotrix
