/*
 * Writes UTF-8 text to a standard handle by one of two routes. writeStandardHandle() picks the
 * route by the kind of handle, and both helpers carry on after a partial write but give up at the
 * first failed or empty one.
 */
#include "platform/console_windows.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace lotrix::platform::windows {
namespace {

// The most one call is given: a console takes only so much at a time.
constexpr std::size_t kChunk = 8192;

bool writeConsole(HANDLE console, std::string_view text) {
  if (text.empty()) return true;
  const int size = static_cast<int>(std::min<std::size_t>(text.size(), 0x7FFFFFFF));
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  if (units <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), units);
  std::size_t done = 0;
  while (done < wide.size()) {
    // With 10000 units left the chunk is 8192; if its last unit is a high surrogate, it shrinks to
    // 8191 and the pair opens the next call.
    std::size_t chunk = std::min(wide.size() - done, kChunk);
    // A surrogate pair stays in one call.
    if (done + chunk < wide.size() && IS_HIGH_SURROGATE(wide[done + chunk - 1])) --chunk;
    DWORD written = 0;
    // A call that succeeds but writes nothing counts as a failure, or the loop would never end.
    if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(chunk), &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

bool writeFile(HANDLE file, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 20));
    if (!WriteFile(file, text.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

bool writeStandardHandle(unsigned long stream, std::string_view text) {
  const HANDLE handle = GetStdHandle(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  // GetConsoleMode fails for files and pipes, which sends them to writeFile().
  if (GetConsoleMode(handle, &mode)) return writeConsole(handle, text);
  return writeFile(handle, text);
}

}  // namespace lotrix::platform::windows
