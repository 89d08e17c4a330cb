// POSIX: the standard library's create_directories says what the system
// said.

#include "platform/folder.h"

namespace lotrix::platform {

std::error_code makeFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return error;
}

}  // namespace lotrix::platform
