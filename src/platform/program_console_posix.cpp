// POSIX: argv is the arguments, and standard error is what the parent gave.

#include "platform/program_console.h"

namespace lotrix::platform {

std::vector<std::wstring> wideArguments() { return {}; }

void useParentConsole() {}

void useBinaryStandardStreams() {}

}  // namespace lotrix::platform
