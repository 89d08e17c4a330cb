/*
 * Pins down how a TData converts between integer, real and text, and how chains of values and the
 * forward mark behave. The text conversions are lenient and never report an error: they drop or
 * stop at what they can't read, and each has its own rule for that. Most tables run a case through
 * the free function and through TData, so the two can't drift apart.
 */
#include "core/tdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/locales.h"

namespace lotrix {
namespace {

struct IntCase {
  const char* text;
  std::int32_t expected;
};

// Reading stops at the first character that is not a digit, so "12.9" gives 12, and a leading
// blank gives 0. Too many digits wrap modulo 2^32: 4294967297 is 2^32 + 1 and reads as 1.
TEST(StringToInteger, ReadsLeadingDigitsWithoutSkippingBlanks) {
  const IntCase cases[] = {
      {"3", 3},       {"05", 5},      {"+5", 5},  {"5a", 5},        {"-17", -17},
      {"COM5", 0},    {" 5", 0},      {"", 0},    {"-", 0},         {"+", 0},
      {"--5", 0},     {"1 2", 1},     {"12.9", 12}, {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      // No overflow check: the value wraps around.
      {"2147483648", std::numeric_limits<std::int32_t>::min()},
      {"4294967297", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stringToInteger(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(TData(c.text).toInt(), c.expected) << '"' << c.text << '"';
  }
}

// Halves go to the even neighbour, so 1.5 and 2.5 both give 2. Unlike the conversion from text,
// one from a real saturates at the 32-bit limits, and NaN gives 0.
TEST(RealToInteger, RoundsHalvesToEven) {
  const std::pair<double, std::int32_t> cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4999, 2}, {2.5001, 3}, {-7.6, -8}, {1e12, std::numeric_limits<std::int32_t>::max()},
      {-1e12, std::numeric_limits<std::int32_t>::min()}, {std::nan(""), 0},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(TData(value).toInt(), expected) << value;
  }
}

// Unknown characters are skipped, not treated as an end: "21a5" is 215 and "1,5" is 15. A second
// point does end the number, so "1.2.3" is 1.2. A minus counts only as the very first character,
// hence " -3" is 3 and "5-3" is 53. An exponent that starts with a blank or is missing counts as
// 0, so "2e 3" is 2.
TEST(StringToReal, SkipsEverythingButDigitsPointSignAndExponent) {
  const std::pair<const char*, double> cases[] = {
      {"21a5", 215.0}, {"12 34", 1234.0}, {"1.2.3", 1.2},  {"-3.5", -3.5},
      {"2e3", 2000.0}, {"2E-2", 0.02},    {"", 0.0},       {"abc", 0.0},
      {"210", 210.0},  {"1,5", 15.0},     {"5-3", 53.0},   {" -3", 3.0},
      {"--2", -2.0},   {".5", 0.5},       {"7.", 7.0},     {"2e", 2.0},
      {"2e 3", 2.0},   {"1.2", 1.2},      {"0.1", 0.1},    {"-", 0.0},
      {"1e400", std::numeric_limits<double>::infinity()}, {"1e-400", 0.0},
      // Exponents past the integer conversion's 32 bits saturate instead of
      // wrapping around ("4294967297" would read as 1).
      {"1e4294967297", std::numeric_limits<double>::infinity()}, {"1e4294967296", std::numeric_limits<double>::infinity()},
      {"-2E99999999999", -std::numeric_limits<double>::infinity()}, {"1e-4294967297", 0.0},
      {"0e4294967297", 0.0}, {"1e+4294967297", std::numeric_limits<double>::infinity()},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_DOUBLE_EQ(stringToReal(text), expected) << '"' << text << '"';
    EXPECT_DOUBLE_EQ(TData(text).toReal(), expected) << '"' << text << '"';
  }
}

// Digit runs too long for a double overflow to an infinity like an exponent
// does, and the infinity saturates on the way to an integer.
TEST(StringToReal, ALongDigitRunOverflowsToAnInfinityNotToZero) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const std::string ones(400, '1');
  const std::string zeros(400, '0');
  // The exponent has to be applied before the range is judged. 400 ones are about 1.1e399, past
  // any double, yet with e-100 they fit as 1.1e299; likewise 1e-401 times 1e500 is 1e99.
  const std::pair<std::string, double> cases[] = {
      {ones, inf},
      {"-" + ones, -inf},
      {"1" + zeros + ".5", inf},
      {ones + "e-100", 1.1111111111111111e299},  // a long run that the exponent brings back
      {ones + "e-400", 0.11111111111111111},
      {"0." + zeros + "1", 0.0},
      {"-0." + zeros + "1", -0.0},
      {"000" + zeros + "7", 7.0},
      {"0." + zeros + "1e500", 1e99},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_DOUBLE_EQ(stringToReal(text), expected) << text.substr(0, 20) << "... (" << text.size() << ")";
  }
  EXPECT_EQ(TData(ones).toReal(), inf);
  // Goes by way of a real on purpose: the infinity saturates, where reading the digits straight
  // into an integer would wrap.
  EXPECT_EQ(TData(TData(ones).toReal()).toInt(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(TData(TData("-" + ones).toReal()).toInt(), std::numeric_limits<std::int32_t>::min());
}

// Rounding to 15 significant digits hides binary noise, so 0.1 + 0.2 prints as 0.3. Larger numbers
// are padded with zeros: 123456789012345678 keeps 123456789012346 and gets three zeros. Negative
// zero loses its sign.
TEST(RealToString, FifteenDigitsPointAndNoExponent) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {1e20, "100000000000000000000"},
      {1.5e-5, "0.000015"},
      {123456789012345678.0, "123456789012346000"},
      {350.0, "350"},
      {1000.25, "1000.25"},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(TData(value).toStr(), expected) << value;
  }
}

// The conversions read and write "." whatever the process locale says: a
// Russian or German desktop uses a decimal comma, and Qt sets the process
// locale from the environment at start-up.
TEST(TDataConversions, AreTheSameUnderEveryLocale) {
  LOTRIX_NEEDS_TEST_LOCALES();
  struct Case {
    double value;
    std::string text;
  };
  // These must survive the way out and back, so one third is given with just 15 digits; the full
  // 1.0 / 3.0 would read back as a different double.
  const Case cases[] = {
      {350.0, "350"},
      {0.001, "0.001"},
      {-2.5, "-2.5"},
      {1000.25, "1000.25"},
      {0.333333333333333, "0.333333333333333"},
      {-1e20, "-100000000000000000000"},
      {1.5e-5, "0.000015"},
      {-1.25e-300, "-0." + std::string(299, '0') + "125"},
      {1.7976931348623157e308, "179769313486232" + std::string(294, '0')},
  };
  for (const std::string& name : testing::kTestLocales) {
    const testing::ScopedLocale locale(name);
    SCOPED_TRACE(name);
    for (const Case& c : cases) {
      EXPECT_EQ(realToString(c.value), c.text) << c.value;
      // The text of the largest double is rounded up to 15 digits, which lies beyond the range and
      // reads as infinity. The comparison still holds because it allows 4 representation steps and
      // infinity is one step above the largest double.
      EXPECT_DOUBLE_EQ(stringToReal(c.text), c.value) << c.text;
    }
    EXPECT_DOUBLE_EQ(stringToReal("3,5"), 35.0);  // a comma is skipped as ever
    EXPECT_EQ(stringToReal("1e4294967297"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(stringToInteger("-17,5"), -17);
    EXPECT_EQ(TData(12.5).toInt(), 12);
  }
}

TEST(TDataConversions, KindsWithoutPayloadGiveZeroAndEmpty) {
  for (const TData& d : {TData(), TData::noValue()}) {
    EXPECT_EQ(d.toInt(), 0);
    EXPECT_EQ(d.toStr(), "");
    EXPECT_EQ(d.toReal(), 0.0);
  }
  EXPECT_EQ(TData(-42).toStr(), "-42");
  EXPECT_EQ(TData(7).toReal(), 7.0);
  EXPECT_EQ(TData("x").toStr(), "x");
}

TEST(TDataConversions, ToTextIsToStrAndAStringSharesItsBytes) {
  for (const TData& d : {TData(), TData(-42), TData(2.5), TData("x")}) EXPECT_EQ(d.toText(), d.toStr());
  // Long enough to live in a shared buffer; a short text is stored inline and would share nothing.
  const TData record(std::string(40, 'r'));
  EXPECT_TRUE(record.toText().sharesBufferWith(record.sdata));
}

TEST(TData, StringsCarryRawBytes) {
  const std::string raw("a\0b\x01%2\xff", 7);
  TData d(raw);
  EXPECT_EQ(d.toStr(), raw);
  EXPECT_EQ(d.kind(), kStr);
}

// advance() drops the head and moves the next part into its place; past the last part the value is
// null. The copy is made beforehand and must keep its three parts.
TEST(TData, MultiValueChainCopiesAndAdvances) {
  TData chain(1);
  chain.append(TData("two"));
  chain.append(TData(3.5));
  TData copy = chain;
  chain.advance();
  EXPECT_EQ(chain.toStr(), "two");
  chain.advance();
  EXPECT_EQ(chain.toReal(), 3.5);
  chain.advance();
  EXPECT_TRUE(chain.isNull());

  ASSERT_NE(copy.nextPart(), nullptr);
  EXPECT_EQ(copy.toInt(), 1);
  EXPECT_EQ(copy.nextPart()->toStr(), "two");
  EXPECT_EQ(copy.nextPart()->nextPart()->toReal(), 3.5);
}

// With one stack frame per part, 200000 parts could exhaust the stack, both in the copy and when
// the two chains are destroyed at the end. Appending at the tail kept in `last` spares a walk from
// the head.
TEST(TData, LongChainIsCopiedAndReleasedWithoutRecursion) {
  TData chain(0);
  TData* last = &chain;
  for (int i = 1; i < 200000; ++i) {
    last->append(TData(i));
    last = const_cast<TData*>(last->nextPart());
  }
  TData copy = chain;
  EXPECT_EQ(copy.nextPart()->toInt(), 1);
}

TEST(TData, ForwardMarkIsNotPartOfTheKind) {
  TData d(5);
  d.markForward(Link{});
  EXPECT_TRUE(d.forwardMarked());
  EXPECT_EQ(d.kind(), kInt);
  EXPECT_EQ(d.toInt(), 5);
  d.takeForward();
  EXPECT_FALSE(d.forwardMarked());
}

}  // namespace
}  // namespace lotrix
