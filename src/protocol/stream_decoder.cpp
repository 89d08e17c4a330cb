#include "protocol/stream_decoder.h"

#include <utility>

namespace lotrix {

StreamDecoder::StreamDecoder(RecordHandler onRecord) : onRecord_(std::move(onRecord)) {
  nameElements({{assembler_, "assembler_"}, {records_, "records_"}, {*this, "streamDecoder"}});
  // No link feeds the assembler: feed() and reset() call its inputs.
  markOptional(assembler_.in(FrameAssembler::kChunkIn), assembler_.in(FrameAssembler::kResetIn));
  connect(assembler_.out(FrameAssembler::kRecordOut),
          input<&StreamDecoder::recordFound>(this, "recordFound"));
  connect(assembler_.out(FrameAssembler::kProcessedOut),
          input<&StreamDecoder::processed>(this, "processed"));
}

void StreamDecoder::feed(std::string_view chunk) {
  call(assembler_.in(FrameAssembler::kChunkIn), TData(chunk));
}

void StreamDecoder::reset() { call(assembler_.in(FrameAssembler::kResetIn)); }

void StreamDecoder::recordFound(TData& data) {
  current_ = records_.decode(data.toText());
  open_ = true;
}

// The assembler's processed event: after each record, and after each chunk.
void StreamDecoder::processed(TData&) {
  if (!open_) return;
  open_ = false;
  if (onRecord_) onRecord_(current_);
  current_ = {};  // no record is kept from one chunk to the next
}

}  // namespace lotrix
