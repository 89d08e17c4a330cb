/*
 * Turns a message into one escaped, prefixed line and hands it to the writer held in a
 * process-wide atomic pointer or, while that is null, to stdio.
 */
#include "core/stderr_line.h"

#include <atomic>
#include <cstdio>

namespace lotrix {

std::string escapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be negative and
    // fail the >= 0x20 test.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += "\\x";
      // High half first: 0x1B gives \x1b.
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
  }
  return out;
}

std::string stderrLine(std::string_view message) {
  return "lotrix: " + escapeControls(message) + "\n";
}

namespace {

std::atomic<StderrWriter> stderrWriter{nullptr};

}  // namespace

void setStderrWriter(StderrWriter writer) { stderrWriter.store(writer); }

void tellStderr(std::string_view message) {
  const std::string line = stderrLine(message);
  // Loaded once, so the pointer tested is the one called.
  if (const StderrWriter writer = stderrWriter.load()) {
    writer(line);
    return;
  }
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace lotrix
