#pragma once
// The port number a port field's text names, or why it names none.
//
// The number is read as the integer conversion reads it (an optional sign,
// then the leading digits: "3" and "3a" name port 3), with three mends:
//  - blanks around the text are left out (" 3 " names 3);
//  - a leading "COM" in any case is left out ("COM3" and "com3" name 3),
//    where the conversion would give 0 and a failed open;
//  - a number that does not fit 32 bits, or one below 1, names no port
//    (the conversion would wrap "4294967299" around to port 3), and a text
//    with no number at all is refused as what it is ("«abc» — не номер
//    порта"), not as COM0.
//
//   portFromText("com7")  -> {7, {}}
//   portFromText("abc")   -> {0, {"\"abc\" is not a port number", "«abc» — не номер порта"}}

#include <cstdint>
#include <string_view>

#include "core/reason.h"

namespace lotrix {

struct PortChoice {
  std::int32_t number = 0;  // 1 or more when `error` is empty
  Reason error;
};

// `text` is the field's text, Windows-1251.
PortChoice portFromText(std::string_view text);

}  // namespace lotrix
