#pragma once
// The telemetry decoder: finds the nine fields of one record text and fires
// each value, as text, on the field's event. It needs no display, so the
// control panel, lotrix-decode and the fuzzer run the same network.
//
//   doRecord      one normalised record text (blanks removed, ending in
//                 "END"): runs the nine searches in Field order; each one,
//                 and everything its values set off, finishes before the
//                 next starts.
//   found(field)  fired once per occurrence of the field's key that its
//                 terminator follows, with the text strictly between the two
//                 (possibly empty). Fields without a key, or whose terminator
//                 is missing, fire nothing. ProcessOff and ProcessOn carry the
//                 value too, though their consumers do not read it.
//
//   TelemetryDecoder decoder;
//   connect(edit.in(0), decoder.doRecord);
//   connect(decoder.found(Field::Thermocouple), edit.out(0));

#include "core/hub.h"
#include "core/points.h"
#include "elements/block_find.h"
#include "protocol/telemetry_field.h"

namespace lotrix {

class TelemetryDecoder : NonCopyable {
  // Elements first: the points below are taken from them.
  THIHub fieldHub_{10};  // outputs 0..8 start the searches, output 9 stays free
  THIBlockFind thermocoupleSearch_{{.start = "WT=", .end = "GS"}};
  THIBlockFind lowerHeaterTemperatureSearch_{{.start = "RL=", .end = "h"}};
  THIBlockFind activeProfileSearch_{{.start = "WP=", .end = "WT"}};
  THIBlockFind modeSearch_{{.start = "SR=", .end = "WP"}};
  THIBlockFind upperHeaterPowerSearch_{{.start = "WK=", .end = "VP"}};
  THIBlockFind lowerHeaterPowerSearch_{{.start = "SN=", .end = "END"}};
  THIBlockFind firmwareSearch_{{.start = "VP=", .end = "RL"}};
  THIBlockFind processOffSearch_{{.start = "hG=", .end = "Sr"}};
  THIBlockFind processOnSearch_{{.start = "O=", .end = "S"}};

 public:
  TelemetryDecoder();

  const Input doRecord = fieldHub_.doEvent;
  // A value outside Field throws std::out_of_range.
  Event& found(Field field);

 private:
  THIBlockFind& search(Field field);
};

}  // namespace lotrix
