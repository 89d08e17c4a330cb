#include "protocol/stream_decoder.h"

#include <utility>

namespace lotrix {

const std::string* DecodedRecord::lastValue(Field field) const {
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    if (it->field == field) return &it->value;
  }
  return nullptr;
}

StreamDecoder::StreamDecoder(RecordHandler onRecord) : onRecord_(std::move(onRecord)) {
  connect(assembler_.out(FrameAssembler::kRecordOut), recordHub_.doEvent);
  connect(recordHub_.out(0), input<&StreamDecoder::recordStarted>(this));
  connect(recordHub_.out(1), decoder_.doRecord);
  for (const Field field : kFields) {
    const auto n = static_cast<std::uint16_t>(fieldIndex(field));
    connect(decoder_.found(field), input<&StreamDecoder::fieldFound>(this, n));
  }
  connect(assembler_.out(FrameAssembler::kProcessedOut), input<&StreamDecoder::processed>(this));
}

void StreamDecoder::feed(std::string_view chunk) {
  call(assembler_.in(FrameAssembler::kChunkIn), TData(chunk));
}

void StreamDecoder::reset() { call(assembler_.in(FrameAssembler::kResetIn)); }

void StreamDecoder::recordStarted(TData& data) {
  current_ = DecodedRecord{data.toStr(), {}, ProcessState::Unchanged};
  open_ = true;
}

void StreamDecoder::fieldFound(TData& data, std::uint16_t n) {
  const Field field = kFields[n];
  if (field == Field::ProcessOff) current_.process = ProcessState::Off;
  if (field == Field::ProcessOn) current_.process = ProcessState::On;
  current_.fields.push_back({field, data.toStr()});
}

// The assembler's processed event: after each record, and after each chunk.
void StreamDecoder::processed(TData&) {
  if (!open_) return;
  open_ = false;
  if (onRecord_) onRecord_(current_);
}

}  // namespace lotrix
