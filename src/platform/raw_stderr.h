#pragma once
// A line to standard error straight through the system, without the C or C++
// streams: for threads that must not wait for a lock another, stalled thread
// may hold (stdio's). Implemented per system (raw_stderr_posix.cpp).

#include <string_view>

namespace lotrix::platform {

// Writes all of `text` unless the descriptor fails; says nothing on failure.
void writeRawStderr(std::string_view text);

}  // namespace lotrix::platform
