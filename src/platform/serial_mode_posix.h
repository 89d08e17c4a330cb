#pragma once
// The POSIX side of serial_mode.h: a parsed mode applied to a termios
// structure.

#include <termios.h>

#include "platform/serial_mode.h"

namespace lotrix::platform {

// Sets speed, character size, parity, stop bits and CTS flow in tio, plus
// CREAD and CLOCAL. Other fields are left as they are (call cfmakeraw first),
// and so is the speed for a rate that isSupportedBaudRate refuses.
void applySerialMode(const SerialMode& mode, termios& tio);

}  // namespace lotrix::platform
