#pragma once
// The telemetry decoder: finds the nine fields of one record text and fires
// each value, as text, on the field's event. It needs no display, so the
// control panel, lotrix-decode and the fuzzer run the same network.
//
//   doRecord      one normalised record text (blanks removed, ending in
//                 "END"): runs the nine searches of kFieldTable in Field
//                 order; each one, and everything its values set off,
//                 finishes before the next starts.
//   found(field)  fired once per occurrence of the field's key that its
//                 terminator follows, with the text strictly between the two
//                 (possibly empty). Fields without a key, or whose terminator
//                 is missing, fire nothing. ProcessOff and ProcessOn carry the
//                 value too, though their consumers do not read it.
//
//   TelemetryDecoder decoder;
//   connect(edit.in(kRecordIn), decoder.doRecord);
//   connect(decoder.found(Field::Thermocouple), edit.out(kThermocoupleOut));

#include <array>
#include <cstddef>
#include <utility>

#include "core/hub.h"
#include "core/points.h"
#include "elements/block_find.h"
#include "protocol/telemetry_field.h"

namespace lotrix {

class TelemetryDecoder : NonCopyable {
  // Elements first: the points below are taken from them.
  // Outputs 0 .. kFieldCount - 1 start the searches; the last one stays free.
  THIHub fieldHub_{kFieldCount + 1};
  // One search per row of kFieldTable (marker .. terminator), in Field order.
  std::array<THIBlockFind, kFieldCount> searches_ =
      searchesFor(std::make_index_sequence<kFieldCount>());

 public:
  TelemetryDecoder();

  const Input doRecord = fieldHub_.doEvent;
  // A value outside Field throws std::out_of_range.
  Event& found(Field field);

 private:
  template <std::size_t... I>
  static std::array<THIBlockFind, kFieldCount> searchesFor(std::index_sequence<I...>) {
    return {THIBlockFind({.start = std::string(kFieldTable[I].marker),
                          .end = std::string(kFieldTable[I].terminator)})...};
  }
};

}  // namespace lotrix
