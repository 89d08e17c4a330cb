#pragma once
// A byte stream through the frame assembler and the telemetry decoder, each
// record handed over with the fields decoded from it. For the tools that
// read captures (lotrix-decode, the fuzzer); the window wires the same two
// networks itself. Delivery must be switched on before the first chunk.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/multi.h"
#include "core/points.h"
#include "protocol/frame_assembler.h"
#include "protocol/record_decoder.h"

namespace lotrix {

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
  void recordFound(TData& data);
  void processed(TData& data);

  RecordHandler onRecord_;
  THIMultiElementEx<FrameAssembler> assembler_;
  RecordDecoder records_;
  DecodedRecord current_;
  bool open_ = false;
};

}  // namespace lotrix
