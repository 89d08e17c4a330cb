// POSIX: argv is the arguments, standard output and error are what the
// parent gave, and text goes out as the bytes it is.

#include "platform/program_console.h"

#include <cstdio>

namespace lotrix::platform {

std::vector<std::wstring> wideArguments() { return {}; }

void useParentConsole() {}

bool writeStandardOutput(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

void useBinaryStandardStreams() {}

}  // namespace lotrix::platform
