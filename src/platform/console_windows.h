#pragma once
// Text to a standard handle on Windows, for standard output and error alike:
// to a console as UTF-16 (WriteConsoleW), so that Cyrillic shows whatever
// the console's code page, which is left as it is; to a file or a pipe as
// the UTF-8 bytes, unchanged (WriteFile). Without the C runtime's streams.

#include <string_view>

namespace lotrix::platform::windows {

// `stream` is STD_OUTPUT_HANDLE or STD_ERROR_HANDLE; `text` UTF-8. False
// when the handle is missing or did not take all of the text.
bool writeStandardHandle(unsigned long stream, std::string_view text);

}  // namespace lotrix::platform::windows
