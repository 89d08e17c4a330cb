#pragma once
// The Windows-1251 code page: every text the program carries is a byte string
// in this code page, both the controller's and the program's own. This file
// converts to and from UTF-8 at run time and turns UTF-8 string literals into
// Windows-1251 bytes at compile time.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace lotrix {

// Byte 0x98 has no character in the code page.
inline constexpr unsigned char kCp1251Unassigned = 0x98;
inline constexpr char32_t kReplacementChar = 0xFFFD;

// Code points of bytes 0x80..0xFF. The entry of the unassigned byte 0x98 is
// U+FFFD, which no byte encodes.
inline constexpr std::array<char16_t, 128> kCp1251HighHalf = {
    // 0x80
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',
    // 0x90
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\uFFFD', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',
    // 0xA0
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',
    // 0xB0
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',
    // 0xC0..0xFF: А..я, U+0410..U+044F in order
    u'\u0410', u'\u0411', u'\u0412', u'\u0413', u'\u0414', u'\u0415', u'\u0416', u'\u0417',
    u'\u0418', u'\u0419', u'\u041A', u'\u041B', u'\u041C', u'\u041D', u'\u041E', u'\u041F',
    u'\u0420', u'\u0421', u'\u0422', u'\u0423', u'\u0424', u'\u0425', u'\u0426', u'\u0427',
    u'\u0428', u'\u0429', u'\u042A', u'\u042B', u'\u042C', u'\u042D', u'\u042E', u'\u042F',
    u'\u0430', u'\u0431', u'\u0432', u'\u0433', u'\u0434', u'\u0435', u'\u0436', u'\u0437',
    u'\u0438', u'\u0439', u'\u043A', u'\u043B', u'\u043C', u'\u043D', u'\u043E', u'\u043F',
    u'\u0440', u'\u0441', u'\u0442', u'\u0443', u'\u0444', u'\u0445', u'\u0446', u'\u0447',
    u'\u0448', u'\u0449', u'\u044A', u'\u044B', u'\u044C', u'\u044D', u'\u044E', u'\u044F',
};

// The code point of one Windows-1251 byte (U+FFFD for 0x98).
constexpr char32_t cp1251CodePoint(unsigned char byte) noexcept {
  return byte < 0x80 ? char32_t{byte} : char32_t{kCp1251HighHalf[byte - 0x80]};
}

// The Windows-1251 byte of a code point, or -1 when the code page lacks it.
constexpr int cp1251ByteOf(char32_t cp) noexcept {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
  if (cp == kReplacementChar) return -1;
  for (std::size_t i = 0; i < 0x40; ++i) {
    if (kCp1251HighHalf[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// One step of UTF-8 decoding: the code point at a position and the number of
// bytes it takes. `valid` is false when no well-formed sequence starts there
// (stray continuation byte, truncated or overlong sequence, surrogate, code
// point past U+10FFFF); `length` is then 1. `pos` must lie inside `text`.
struct Utf8Step {
  char32_t codePoint = 0;
  std::size_t length = 1;
  bool valid = false;
};

constexpr Utf8Step decodeUtf8At(std::string_view text, std::size_t pos) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1Fu;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0Fu;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07u;
    minimum = 0x10000;
  } else {
    return {};
  }
  if (text.size() - pos < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0u) != 0x80u) return {};
    cp = (cp << 6) | (next & 0x3Fu);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, length, true};
}

// Windows-1251 bytes to UTF-8. ASCII, NUL and control bytes pass unchanged;
// 0x98 becomes U+FFFD.
std::string cp1251ToUtf8(std::string_view cp1251);

// UTF-8 to Windows-1251 bytes. A character the code page lacks becomes '?',
// and so does every byte that is not part of a well-formed UTF-8 sequence.
std::string utf8ToCp1251(std::string_view utf8);

namespace detail {

// A UTF-8 string literal held as a structural type, so it can be a template
// argument.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N] = {};
  consteval Utf8Literal(const char (&text)[N]) {  // NOLINT: implicit by design
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
  constexpr std::string_view view() const { return {bytes, N - 1}; }
};

// Number of Windows-1251 bytes of a UTF-8 text. Fails to compile (throws in a
// constant expression) on malformed UTF-8 or a character the code page lacks.
consteval std::size_t cp1251LiteralSize(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++count) {
    const Utf8Step step = decodeUtf8At(utf8, pos);
    if (!step.valid) throw "malformed UTF-8 in a Windows-1251 literal";
    if (cp1251ByteOf(step.codePoint) < 0) throw "character outside Windows-1251 in a literal";
    pos += step.length;
  }
  return count;
}

// Windows-1251 bytes of a literal, NUL-terminated, in static storage.
template <std::size_t Size>
struct Cp1251Bytes {
  char bytes[Size + 1] = {};
  constexpr std::string_view view() const { return {bytes, Size}; }
};

template <Utf8Literal Text>
inline constexpr auto kCp1251Literal = [] {
  constexpr std::string_view utf8 = Text.view();
  Cp1251Bytes<cp1251LiteralSize(utf8)> out;
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++n) {
    const Utf8Step step = decodeUtf8At(utf8, pos);
    out.bytes[n] = static_cast<char>(static_cast<unsigned char>(cp1251ByteOf(step.codePoint)));
    pos += step.length;
  }
  return out;
}();

}  // namespace detail

inline namespace literals {

// "Подключить"_cp: the literal's Windows-1251 bytes, converted at compile time,
// as a view over static storage (NUL-terminated). A literal that is not valid
// UTF-8 or holds a character outside the code page does not compile.
template <detail::Utf8Literal Text>
consteval std::string_view operator""_cp() {
  return detail::kCp1251Literal<Text>.view();
}

}  // namespace literals

// Literals must reach the compiler as UTF-8 for _cp to read them.
static_assert(std::string_view("\u0401").size() == 2 && std::string_view("\u0401")[0] == '\xD0',
              "the execution character set must be UTF-8");

}  // namespace lotrix
