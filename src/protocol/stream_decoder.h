#pragma once
// A byte stream through the frame assembler and the telemetry decoder, each
// record handed over with the fields decoded from it. For the tools that
// read captures (lotrix-decode, the fuzzer); the window wires the same two
// networks itself. Delivery must be switched on before the first chunk.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/hub.h"
#include "core/multi.h"
#include "core/points.h"
#include "protocol/frame_assembler.h"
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

class StreamDecoder : NonCopyable {
 public:
  using RecordHandler = std::function<void(const DecodedRecord&)>;

  // `onRecord` runs once per record, after the decoder has finished with it.
  explicit StreamDecoder(RecordHandler onRecord);

  // One chunk of the stream (possibly empty), as a serial read delivers it.
  void feed(std::string_view chunk);
  // Forgets the pending text, as at a new connection.
  void reset();
  // The assembler's pending text, for diagnostics and checks.
  std::string pendingText() { return assembler_.currentInstance()->pendingText(); }

 private:
  void recordStarted(TData& data);
  void fieldFound(TData& data, std::uint16_t field);
  void processed(TData& data);

  RecordHandler onRecord_;
  THIMultiElementEx<FrameAssembler> assembler_;
  THIHub recordHub_{2};
  TelemetryDecoder decoder_;
  DecodedRecord current_;
  bool open_ = false;
};

}  // namespace lotrix
