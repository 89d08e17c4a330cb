/*
 * Turns one record text into a DecodedRecord. The decoder fires an event per value found, and
 * fieldFound() collects these into current_ while decode() is still inside its call. Decoding
 * therefore relies on synchronous delivery and on one decode() at a time per object.
 */
#include "protocol/record_decoder.h"

#include <utility>

namespace lotrix {

// Searches backwards, so values "25" then "26" give "26". The pointer refers into fields and lasts
// only while that vector is unchanged.
const std::string* DecodedRecord::lastValue(Field field) const {
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    if (it->field == field) return &it->value;
  }
  return nullptr;
}

RecordDecoder::RecordDecoder() {
  nameElements({{decoder_, "decoder_"}});
  for (const Field field : kFields) {
    const auto n = static_cast<std::uint16_t>(fieldIndex(field));
    // The index n bound to each input tells fieldFound() which field fired, since the event itself
    // carries only the value.
    const Input fieldFound = input<&RecordDecoder::fieldFound>(this, n);
    network::addPoint(pointIdOf(fieldFound), this, "fieldFound", n);
    connect(decoder_.found(field), fieldFound);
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
  // ProcessOff is searched before ProcessOn, so a record holding both ends as On.
  if (field == Field::ProcessOff) current_.process = ProcessState::Off;
  if (field == Field::ProcessOn) current_.process = ProcessState::On;
  current_.fields.push_back({field, data.toStr()});
}

}  // namespace lotrix
