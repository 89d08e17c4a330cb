#include "core/cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lotrix {
namespace {

// The table itself: no code point twice, the unassigned byte marked, and the
// letters in their block.
consteval bool tableIsInjective() {
  for (std::size_t i = 0; i < kCp1251HighHalf.size(); ++i) {
    for (std::size_t j = i + 1; j < kCp1251HighHalf.size(); ++j) {
      if (kCp1251HighHalf[i] == kCp1251HighHalf[j]) return false;
    }
  }
  return true;
}
static_assert(tableIsInjective());
static_assert(cp1251CodePoint(0x98) == kReplacementChar);
static_assert(cp1251ByteOf(kReplacementChar) == -1);
static_assert(cp1251CodePoint(0xC0) == U'А' && cp1251CodePoint(0xFF) == U'я');
static_assert(cp1251ByteOf(U'Ё') == 0xA8 && cp1251ByteOf(U'ё') == 0xB8);
static_assert(cp1251ByteOf(U'№') == 0xB9);
static_assert(cp1251ByteOf(U'€') == 0x88);
static_assert(cp1251ByteOf(U'\u0098') == -1);  // the C1 control, not byte 0x98

// Every assigned byte maps back onto itself through its code point.
consteval bool everyByteRoundTrips() {
  for (int b = 0; b < 256; ++b) {
    if (b == kCp1251Unassigned) continue;
    if (cp1251ByteOf(cp1251CodePoint(static_cast<unsigned char>(b))) != b) return false;
  }
  return true;
}
static_assert(everyByteRoundTrips());

// Compile-time literals.
static_assert("Подключить"_cp == "\xCF\xEE\xE4\xEA\xEB\xFE\xF7\xE8\xF2\xFC");
static_assert("СТОП"_cp == "\xD1\xD2\xCE\xCF");
static_assert("Ёж ёлка №5"_cp == "\xA8\xE6 \xB8\xEB\xEA\xE0 \xB9" "5");
static_assert("— « » …"_cp == "\x97 \xAB \xBB \x85");
static_assert("Port 1:\t%d"_cp == "Port 1:\t%d");
static_assert(""_cp.empty());
static_assert("Ж"_cp.size() == 1);
static_assert("Ж"_cp.data()[1] == '\0');  // NUL-terminated storage

static_assert(decodeUtf8At("\xE2\x82\xAC", 0).codePoint == 0x20AC);
static_assert(decodeUtf8At("\xE2\x82\xAC", 0).length == 3);
static_assert(!decodeUtf8At("\xE2\x82", 0).valid);      // truncated
static_assert(!decodeUtf8At("\xC0\xAF", 0).valid);      // overlong
static_assert(!decodeUtf8At("\xED\xA0\x80", 0).valid);  // surrogate
static_assert(!decodeUtf8At("\xF4\x90\x80\x80", 0).valid);  // past U+10FFFF
static_assert(!decodeUtf8At("\x80", 0).valid);          // stray continuation

TEST(Cp1251, AllAssignedBytesRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    if (b != kCp1251Unassigned) all.push_back(static_cast<char>(b));
  }
  ASSERT_EQ(all.size(), 255u);
  const std::string utf8 = cp1251ToUtf8(all);
  EXPECT_EQ(utf8.substr(0, 128), all.substr(0, 128));  // ASCII, NUL and controls unchanged
  EXPECT_EQ(utf8ToCp1251(utf8), all);
}

TEST(Cp1251, RussianAlphabet) {
  const std::string upper = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
  const std::string lower = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
  std::string upperBytes;
  std::string lowerBytes;
  for (int i = 0; i < 32; ++i) {
    if (i == 6) {  // Ё and ё stand outside the А..я block
      upperBytes.push_back('\xA8');
      lowerBytes.push_back('\xB8');
    }
    upperBytes.push_back(static_cast<char>(0xC0 + i));
    lowerBytes.push_back(static_cast<char>(0xE0 + i));
  }
  EXPECT_EQ(utf8ToCp1251(upper), upperBytes);
  EXPECT_EQ(utf8ToCp1251(lower), lowerBytes);
  EXPECT_EQ(cp1251ToUtf8(upperBytes), upper);
  EXPECT_EQ(cp1251ToUtf8(lowerBytes), lower);
}

TEST(Cp1251, SymbolsAndPunctuation) {
  struct Case {
    std::string_view utf8;
    std::string_view cp1251;
  };
  const Case cases[] = {
      {"№", "\xB9"},         {"—", "\x97"},   {"–", "\x96"},   {"«", "\xAB"},
      {"»", "\xBB"},         {"…", "\x85"},   {"€", "\x88"},   {"™", "\x99"},
      {"\u00A0", "\xA0"},    {"°", "\xB0"},   {"Ђ", "\x80"},   {"џ", "\x9F"},
      {"Ґґ", "\xA5\xB4"},    {"„“”", "\x84\x93\x94"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
    EXPECT_EQ(cp1251ToUtf8(c.cp1251), c.utf8) << c.utf8;
  }
}

TEST(Cp1251, RuntimeAgreesWithLiteral) {
  EXPECT_EQ(utf8ToCp1251("Выключение процесса пайки"),
            std::string("Выключение процесса пайки"_cp));
  EXPECT_EQ(cp1251ToUtf8("Версия прошивки контроллера:"_cp), "Версия прошивки контроллера:");
}

TEST(Cp1251, UnassignedByteDecodesToReplacementAndNeverEncodes) {
  EXPECT_EQ(cp1251ToUtf8("a\x98z"), "a\xEF\xBF\xBDz");
  EXPECT_EQ(utf8ToCp1251("a\xEF\xBF\xBDz"), "a?z");
  EXPECT_EQ(utf8ToCp1251("\xC2\x98"), "?");  // U+0098 is no character of the code page
}

TEST(Cp1251, NulAndControlBytesPassBothWays) {
  const std::string controls("\0\x01\t\r\n\x1B\x7F", 7);
  EXPECT_EQ(cp1251ToUtf8(controls), controls);
  EXPECT_EQ(utf8ToCp1251(controls), controls);
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(utf8ToCp1251("日本"), "??");
  EXPECT_EQ(utf8ToCp1251("é"), "?");          // Latin-1 letter, not in this page
  EXPECT_EQ(utf8ToCp1251("a😀b"), "a?b");    // four-byte sequence, one character
}

TEST(Cp1251, InvalidUtf8BytesBecomeQuestionMarks) {
  struct Case {
    std::string_view utf8;
    std::string_view cp1251;
  };
  const Case cases[] = {
      {"\x80", "?"},                   // stray continuation byte
      {"\xFF\xFE", "??"},              // bytes that never occur in UTF-8
      {"\xD0", "?"},                   // truncated at the end
      {"\xD0Ж", "?\xC6"},              // truncated before the next character
      {"\xE2\x82z", "??z"},            // truncated three-byte sequence
      {"\xC0\xAF", "??"},              // overlong '/'
      {"\xED\xA0\x80", "???"},         // encoded surrogate
      {"\xF4\x90\x80\x80", "????"},    // past U+10FFFF
      {"ok\xC3", "ok?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8ToCp1251(c.utf8), c.cp1251) << ::testing::PrintToString(std::string(c.utf8));
  }
}

TEST(Cp1251, EmptyText) {
  EXPECT_EQ(cp1251ToUtf8(""), "");
  EXPECT_EQ(utf8ToCp1251(""), "");
}

}  // namespace
}  // namespace lotrix
