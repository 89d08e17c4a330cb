#pragma once
// The Windows side of the serial device that tests reach: how a failed
// ReadFile or WriteFile is taken, and a seam that makes reads fail as the
// system fails them for an adapter that has been pulled out (wine cannot
// show a removal).

#include <string>

#include "core/reason.h"
#include "platform/serial_device.h"

namespace lotrix::platform::windows {

// "COM3: Access is denied (is the port in use by another program?)": the
// port, what failed, the system's message for `error` (UTF-8), and the hints
// of the POSIX side where the error has one, in English and Russian.
Reason systemError(const std::string& port, unsigned long error, Reason what = {});

// What a read gives whose ReadFile, or the wait for it, failed with `error`
// while the device was not being closed. ERROR_TIMEOUT, with which wine
// ends a read that its time-outs end (Windows completes it), is no failure:
// Ok, and what came is the chunk. Every other error ends the connection:
// HangUp, with the system's message and, for the errors that the drivers of
// USB serial adapters give once the adapter is gone, the hint
// "(is the adapter plugged in?)".
ReadResult failedRead(unsigned long error);

// While not 0, every read of an open device fails with this system error
// instead of reading. For tests.
void failReadsWith(unsigned long error);

}  // namespace lotrix::platform::windows
