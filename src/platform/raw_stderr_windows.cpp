// Standard error on Windows: WriteFile on the process's error handle, the
// whole text in one call where the handle takes it, so that a line is never
// split between writers.

#include <windows.h>

#include <algorithm>
#include <cstddef>

#include "platform/raw_stderr.h"

namespace lotrix::platform {

void writeRawStderr(std::string_view text) {
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 20));
    if (!WriteFile(handle, text.data() + done, chunk, &written, nullptr) || written == 0) return;
    done += written;
  }
}

}  // namespace lotrix::platform
