/*
 * Converts text between Windows-1251 and UTF-8 one character at a time, using the header's code
 * page table and decoder.
 */
#include "cp1251.h"

namespace lotrix {

namespace {

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // U+0410 (byte 0xC0) becomes 0xD0 0x90: 0x410 >> 6 is 0x10, and its low six bits are 0x10 as
    // well.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    // Every character of the code page lies in the Basic Multilingual Plane.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (const char c : cp1251) appendUtf8(out, cp1251CodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Step step = decodeUtf8At(utf8, pos);
    const int byte = step.valid ? cp1251ByteOf(step.codePoint) : -1;
    out.push_back(byte < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(byte)));
    // An invalid step has length 1, so the loop still advances and each bad byte yields its own
    // '?'.
    pos += step.length;
  }
  return out;
}

}  // namespace lotrix
