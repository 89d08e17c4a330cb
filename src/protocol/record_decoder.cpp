#include "protocol/record_decoder.h"

#include <utility>

namespace lotrix {

const std::string* DecodedRecord::lastValue(Field field) const {
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    if (it->field == field) return &it->value;
  }
  return nullptr;
}

RecordDecoder::RecordDecoder() {
  for (const Field field : kFields) {
    const auto n = static_cast<std::uint16_t>(fieldIndex(field));
    connect(decoder_.found(field), input<&RecordDecoder::fieldFound>(this, n));
  }
}

DecodedRecord RecordDecoder::decode(std::string_view recordText) {
  return decode(SharedText(recordText));
}

DecodedRecord RecordDecoder::decode(const SharedText& recordText) {
  current_ = DecodedRecord{recordText.str(), {}, ProcessState::Unchanged};
  call(decoder_.doRecord, TData(recordText));
  return std::exchange(current_, {});
}

void RecordDecoder::fieldFound(TData& data, std::uint16_t n) {
  const Field field = kFields[n];
  if (field == Field::ProcessOff) current_.process = ProcessState::Off;
  if (field == Field::ProcessOn) current_.process = ProcessState::On;
  current_.fields.push_back({field, data.toStr()});
}

}  // namespace lotrix
