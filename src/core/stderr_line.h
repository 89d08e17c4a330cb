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

// Writes stderrLine(message) to stderr through stdio and flushes it.
void tellStderr(std::string_view message);

}  // namespace lotrix
