#pragma once
// What the process got from the system that started it, where the systems
// differ: its arguments in the system's own wide form, and a console for its
// standard output and error. Implemented per system (program_console_<system>.cpp).

#include <string>
#include <string_view>
#include <vector>

namespace lotrix::platform {

// Windows: the command line's arguments as the system keeps them (UTF-16,
// so a folder name in any script survives), the program's name first.
// POSIX: nothing; argv is what there is.
std::vector<std::wstring> wideArguments();

// Windows: a program built without a console of its own (the window)
// writes its standard output and error to the console it was started from,
// when it has one and they go nowhere else (--version, --help, the stderr
// lines). POSIX: nothing to do.
void useParentConsole();

// Writes UTF-8 `text` to standard output as the system shows it: to a
// Windows console as UTF-16, so that Cyrillic shows whatever the console's
// code page; to a file or a pipe, and on POSIX, as the UTF-8 bytes. False
// when it could not all be written (on POSIX a failure may also show only
// when stdout is closed).
bool writeStandardOutput(std::string_view text);

// Windows: standard input and output in binary mode, so that the bytes
// read and written are the bytes that are there (the C runtime's text mode
// turns CR LF into LF and ends the input at the first Ctrl-Z byte, and
// writes a line feed as CR LF): a decoder gives the same bytes on every
// system. POSIX: nothing to do.
void useBinaryStandardStreams();

}  // namespace lotrix::platform
