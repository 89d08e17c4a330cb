#pragma once
// A path as UTF-8 text, for messages, on every system, as the system
// writes it: on POSIX the path's bytes as they are, on Windows its wide
// characters in UTF-8 (string() would give the ANSI code page there, and
// lose what it cannot hold) with backslashes ("Q:/Run logs" is
// "Q:\Run logs").

#include <filesystem>
#include <string>

namespace lotrix::platform {

inline std::string pathText(std::filesystem::path path) {
  const std::u8string text = path.make_preferred().u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace lotrix::platform
