#pragma once
// Diagnostics on standard error are one line each: a text that comes from
// outside (a path from LOTRIX_COM<N>, a folder, a typed port, a system
// message) may hold a line feed or a terminal's control sequence, which
// would split the line or forge another "lotrix:" line.
//
//   escapeControls("a\nb")  ->  "a\\nb"      (the two characters \ and n)
//   stderrLine("run log: x") -> "lotrix: run log: x\n"

#include <string>
#include <string_view>

namespace lotrix {

// `text` with CR, LF and TAB as \r, \n and \t and every other byte below
// 0x20, and 0x7F, as \xHH (lower-case hex). Other bytes, UTF-8 included,
// stay as they are.
std::string escapeControls(std::string_view text);

// "lotrix: " + escapeControls(message) + "\n".
std::string stderrLine(std::string_view message);

// Writes stderrLine(message) through the stderr writer: by default to
// stderr through stdio, flushed.
void tellStderr(std::string_view message);

// Where tellStderr's lines go from now on: a program names its system's own
// writer (lotrix: platform::writeRawStderr, which writes to a Windows
// console as UTF-16); null goes back to stdio. Set before other threads
// tell anything.
using StderrWriter = void (*)(std::string_view line);
void setStderrWriter(StderrWriter writer);

}  // namespace lotrix
