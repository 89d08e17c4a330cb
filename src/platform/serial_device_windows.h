#pragma once
// The Windows side of the serial device that tests reach: how a failed
// ReadFile or WriteFile is taken, and a seam that makes reads fail as the
// system fails them for an adapter that has been pulled out (wine cannot
// show a removal).

#include "platform/serial_device.h"

namespace lotrix::platform::windows {

// Closed for a cancelled call (a close woke it), HangUp for the errors that
// the drivers of USB serial adapters give once the adapter is gone, Error
// for any other.
ReadStatus readStatusFor(unsigned long error);

// While not 0, every read of an open device fails with this system error
// instead of reading. For tests.
void failReadsWith(unsigned long error);

}  // namespace lotrix::platform::windows
