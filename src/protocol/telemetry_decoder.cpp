#include "protocol/telemetry_decoder.h"

#include <stdexcept>

namespace lotrix {

TelemetryDecoder::TelemetryDecoder() {
  for (std::size_t n = 0; n < kFieldCount; ++n) connect(fieldHub_.out(n), searches_[n].doSearch);
}

Event& TelemetryDecoder::found(Field field) {
  if (fieldIndex(field) >= kFieldCount) throw std::out_of_range("the decoder has no such field");
  return searches_[fieldIndex(field)].onSearch;
}

}  // namespace lotrix
