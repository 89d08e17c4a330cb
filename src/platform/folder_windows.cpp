// Windows: CreateDirectoryW, from the deepest folder that is missing down.
// The C++ library of mingw-w64 gives "File name too long" for a folder on a
// drive that does not exist; the system says the path was not found.

#include <windows.h>

#include "platform/folder.h"

namespace lotrix::platform {
namespace {

bool made(const std::filesystem::path& folder, DWORD& error) {
  if (CreateDirectoryW(folder.c_str(), nullptr)) return true;
  error = GetLastError();
  return error == ERROR_ALREADY_EXISTS;
}

// Whether the error says that a folder above is missing.
bool parentMissing(DWORD error) { return error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND; }

DWORD makeFrom(const std::filesystem::path& folder) {
  DWORD error = 0;
  if (made(folder, error)) return 0;
  const std::filesystem::path parent = folder.parent_path();
  // A drive or share root is never made: its own error is the answer.
  if (!parentMissing(error) || parent.empty() || parent == folder || parent == folder.root_path()) return error;
  if (const DWORD above = makeFrom(parent); above != 0) return above;
  return made(folder, error) ? 0 : error;
}

}  // namespace

std::error_code makeFolders(const std::filesystem::path& folder) {
  std::filesystem::path native = folder;
  native.make_preferred();
  const DWORD error = makeFrom(native);
  if (error == 0) return {};
  return {static_cast<int>(error), std::system_category()};
}

}  // namespace lotrix::platform
