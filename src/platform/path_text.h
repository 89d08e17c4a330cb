#pragma once
// A path as UTF-8 text, for messages, on every system: on POSIX the path's
// bytes as they are, on Windows its wide characters in UTF-8 (string() would
// give the ANSI code page there, and lose what it cannot hold).

#include <filesystem>
#include <string>

namespace lotrix::platform {

inline std::string pathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace lotrix::platform
