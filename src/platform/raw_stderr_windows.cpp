// Standard error on Windows: the process's error handle, without the C
// runtime's streams (console_windows.h): UTF-16 to a console, the UTF-8
// bytes to a file or a pipe, the whole text in one call where the handle
// takes it, so that a line is never split between writers.

#include <windows.h>

#include "platform/console_windows.h"
#include "platform/raw_stderr.h"

namespace lotrix::platform {

void writeRawStderr(std::string_view text) { windows::writeStandardHandle(STD_ERROR_HANDLE, text); }

}  // namespace lotrix::platform
