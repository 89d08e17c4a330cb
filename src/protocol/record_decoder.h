#pragma once
// One record text through the telemetry decoder, its fields collected: the
// record as the tools (lotrix-decode, the fuzzer) and the run log see it.
// Delivery must be switched on.
//
// Threads: one decode() at a time per object; it keeps no state between
// records.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/points.h"
#include "protocol/telemetry_decoder.h"
#include "protocol/telemetry_field.h"

namespace lotrix {

struct DecodedField {
  Field field;
  std::string value;
  bool operator==(const DecodedField&) const = default;
};

// Whether the STOP button ends a record enabled (On: an "O=" field came
// last) or disabled (Off: a "hG=" field came last), or the record has
// neither field and leaves it as it was.
enum class ProcessState { Unchanged, Off, On };

struct DecodedRecord {
  std::string text;                  // as the assembler delivered it
  std::vector<DecodedField> fields;  // in the order the decoder sent them
  ProcessState process = ProcessState::Unchanged;

  // The field's last value in this record; nullptr when it has none.
  const std::string* lastValue(Field field) const;
  bool operator==(const DecodedRecord&) const = default;
};

class RecordDecoder : NonCopyable {
 public:
  RecordDecoder();

  // The record text (normalised, ending in "END") with the fields the
  // decoder sends for it, in the order it sends them.
  DecodedRecord decode(std::string_view recordText);
  // The same for a record text as the assembler delivers it: the decoder's
  // searches share its bytes.
  DecodedRecord decode(const SharedText& recordText);

 private:
  void fieldFound(TData& data, std::uint16_t field);

  TelemetryDecoder decoder_;
  DecodedRecord current_;
};

}  // namespace lotrix
