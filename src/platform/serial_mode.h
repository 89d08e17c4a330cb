#pragma once
// Line settings from a mode string such as
//   "baud=9600 parity=N data=8 stop=1 octs=off"
// parsed the way the Windows mode-string call reads it. The system's side
// (applying it to a device) is in serial_mode_posix.h.
//
// Keys (case-insensitive, each at most once, separated by blanks):
//   baud=<rate>      a rate the system's serial driver takes (see
//                    isSupportedBaudRate; on POSIX 50 ... 4000000)
//   parity=N|O|E|M|S none, odd, even, mark, space (mark/space via CMSPAR)
//   data=5|6|7|8
//   stop=1|2         (1.5 is not supported)
//   octs=on|off      CTS output flow control (CRTSCTS)
// A key left out keeps its default: 9600 baud, N, 8, 1, octs off. An empty
// string, an unknown key or a bad value is an error.

#include <optional>
#include <string>
#include <string_view>

namespace lotrix::platform {

struct SerialMode {
  unsigned baud = 9600;
  char parity = 'N';      // one of N O E M S
  int dataBits = 8;
  int stopBits = 1;
  bool ctsFlow = false;

  bool operator==(const SerialMode&) const = default;
};

// On failure gives nothing and, when error is given, a short reason such as
// "unknown key 'foo'".
std::optional<SerialMode> parseSerialMode(std::string_view text, std::string* error = nullptr);

// True for the rates the system's serial driver has a setting for.
bool isSupportedBaudRate(unsigned baud);

}  // namespace lotrix::platform
