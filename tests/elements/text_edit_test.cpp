// THIReplace, THIDelete, THICopy and THIStrCat.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "elements/copy.h"
#include "elements/delete.h"
#include "elements/replace.h"
#include "elements/str_cat.h"
#include "probes.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using testing::Answer;
using testing::bytes;
using testing::Sink;
using TextEdit = testing::DeliveryOn;

// The 32-bit limits push the position and count arithmetic past its range in the tables below.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Runs `in` on an element with one onResult event and returns the result.
template <class Element>
std::string runOn(Element& element, const Input& in, TData value) {
  // The sink is local, so an element should be passed here once: a second run would still be
  // linked to the sink of the first.
  Sink result;
  connect(element.onResult, result.doTake);
  call(in, std::move(value));
  // These checks are the non-fatal kind because fatal assertions need a function returning void.
  // The empty case is therefore handled separately before the first value is read.
  EXPECT_EQ(result.values.size(), 1u);
  if (result.values.empty()) return "<none>";
  EXPECT_EQ(result.values[0].kind(), kStr);
  return result.values[0].sdata;
}

TEST_F(TextEdit, ReplaceReplacesEveryOccurrence) {
  struct Case {
    const char* what;
    THIReplace::Settings settings;
    std::string text;
    std::string expected;
  };
  // The scan goes forward over the original text only. With ab replaced by b, aab becomes ab, and
  // that new ab is left alone. With aa replaced by x, aaa becomes xa, because the first match uses
  // up two letters and one remains.
  const Case cases[] = {
      {"blank remover", {" ", ""}, "WK= 1 2 VP=3WK", "WK=12VP=3WK"},
      {"blanks at both ends", {" ", ""}, "  a  ", "a"},
      {"only blanks", {" ", ""}, "   ", ""},
      {"empty text", {" ", ""}, "", ""},
      {"tab, CR and LF are not blanks", {" ", ""}, "a\t\r\n b", "a\t\r\nb"},
      {"raw bytes pass", {" ", ""}, bytes("\0 \x01 %2 \xFF"), bytes("\0\x01%2\xFF")},
      {"inserted text is not searched again", {"ab", "b"}, "aab", "ab"},
      {"occurrences do not overlap", {"aa", "x"}, "aaa", "xa"},
      {"longer replacement", {"%", "%%"}, "1%2%", "1%%2%%"},
  };
  for (const Case& c : cases) {
    THIReplace replace(c.settings);
    EXPECT_EQ(runOn(replace, replace.doReplace, TData(c.text)), c.expected) << c.what;
  }
  // An empty search text is refused by the constructor, while an empty replacement is allowed and
  // deletes the matches.
  EXPECT_THROW(THIReplace({"", "x"}), std::invalid_argument);
}

// Shared by the delete and copy tables. Position counts from the end of the text, with 1 meaning
// that the range ends on the last character.
struct RangeCase {
  const char* what;
  std::int32_t position;
  std::int32_t count;
  std::string text;
  std::string expected;
};

TEST_F(TextEdit, DeleteCountsFromTheEndAndClipsToTheText) {
  // Start L - c - p + 2; whatever part of [start, start + c) lies in the text goes.
  const RangeCase cases[] = {
      {"marker cutter drops the closing WK", 0, 3, "WK=12VP=3WK", "WK=12VP=3"},
      {"marker cutter on two characters", 0, 3, "ab", ""},
      {"marker cutter on one character", 0, 3, "a", ""},
      {"marker cutter on the empty text", 0, 3, "", ""},
      {"p = 1, c = 1 is the last character", 1, 1, "abc", "ab"},
      {"p = 2 leaves the last one", 2, 1, "abc", "ac"},
      {"zero count", 0, 0, "abc", "abc"},
      {"negative count", 1, -2, "abc", "abc"},
      {"range past the end", -5, 3, "abc", "abc"},
      {"range before the start", 10, 3, "abc", "abc"},
      {"range over the whole text and more", 1, 10, "abc", ""},
      {"extreme position", kMax, kMax, "abc", "abc"},
      {"extreme negative position", kMin, kMax, "abc", "abc"},
      {"extreme count", 0, kMax, "abc", ""},
      {"extreme negative count", kMin, kMin, "abc", "abc"},
      {"raw bytes around the range", 0, 3, bytes("\0\x01%2WK"), bytes("\0\x01%2")},
  };
  for (const RangeCase& c : cases) {
    THIDelete cutter({.position = c.position, .count = c.count});
    EXPECT_EQ(runOn(cutter, cutter.doDelete, TData(c.text)), c.expected) << c.what;
  }
}

TEST_F(TextEdit, CopyCountsFromTheEndAndClipsToTheText) {
  // The range is placed as for deletion, but the part inside the text is kept. For WK=12VP=3WK=4
  // the count is 13 - 11 + 2 = 4, the start is 13 - 4 - 1 + 2 = 10, and characters 10 to 13 are
  // WK=4. For abcd with p = 3 and c = 3 the start is 0, so the range 0 to 2 is clipped to ab. A
  // range wholly outside gives an empty text.
  const RangeCase cases[] = {
      // Tail copier: n = |J| - |B| + 2 characters from the end.
      {"pending text after one record", 1, 13 - 11 + 2, "WK=12VP=3WK=4", "WK=4"},
      {"two bytes before the record stay", 1, 9 - 6 + 2, "xyWK=5WK=", "=5WK="},
      {"adjacent records", 1, 15 - 6 + 2, "WK=aWK=bWK=cWK=", "WK=bWK=cWK="},
      {"the last character", 1, 1, "abc", "c"},
      {"p = 2 ends before the last one", 2, 2, "abcd", "bc"},
      {"count beyond the text is the whole text", 1, 10, "abc", "abc"},
      {"zero count", 1, 0, "abc", ""},
      {"negative count", 1, -1, "abc", ""},
      {"empty text", 1, 3, "", ""},
      {"range past the end", 0, 1, "abc", ""},
      {"range before the start", 10, 2, "abc", ""},
      {"part of the range in the text", 3, 3, "abcd", "ab"},
      {"extreme values", kMin, kMax, "abc", ""},
      {"extreme values", kMax, kMin, "abc", ""},
      {"extreme count", 1, kMax, "abc", "abc"},
      {"raw bytes", 1, 4, bytes("xx\0\x01%2"), bytes("\0\x01%2")},
  };
  for (const RangeCase& c : cases) {
    THICopy copier({.position = c.position});
    Answer text(TData(c.text));
    connect(copier.dataText, text.getValue);
    // With the text linked and no count setting, the event value is free to serve as the count.
    EXPECT_EQ(runOn(copier, copier.doCopy, TData(c.count)), c.expected) << c.what;
  }
}

TEST_F(TextEdit, CopyReadsTextThenCountByTheDataPointRule) {
  struct Case {
    const char* what;
    bool textLinked;
    TData countAnswer;  // the nothing kind: unlinked
    std::int32_t countSetting;
    TData event;
    std::string expected;
  };
  // The text is read first and takes the first part, which leaves the 2 for the count. In the
  // other order the count would be read from abcdef.
  TData textAndCount("abcdef");
  textAndCount.append(TData(2));
  const Case cases[] = {
      {"text linked, count from the event", true, {}, 0, TData(3), "def"},
      {"count as text from the event", true, {}, 0, TData("2x"), "ef"},
      {"linked count wins over the event", true, TData(1), 0, TData(3), "f"},
      {"no-value count falls back to the event", true, TData::noValue(), 0, TData(3), "def"},
      {"count setting wins over the event", true, {}, 4, TData(1), "cdef"},
      {"text and count from a multi-value", false, {}, 0, textAndCount, "ef"},
      {"text from the event, no count left", false, {}, 0, TData("abc"), ""},
  };
  for (const Case& c : cases) {
    // A count setting of 0 counts as not set, so the count then comes from the event. If the event
    // was already used for the text, the count stays 0 and the result is empty.
    THICopy copier({.position = 1, .count = c.countSetting});
    Answer text(TData("abcdef"));
    Answer count(c.countAnswer);
    if (c.textLinked) connect(copier.dataText, text.getValue);
    // Answer objects are built for every row, but a null one is not linked, so the element sees an
    // open point.
    if (!c.countAnswer.isNull()) connect(copier.dataCount, count.getValue);
    EXPECT_EQ(runOn(copier, copier.doCopy, TData(c.event)), c.expected) << c.what;
  }
}

TEST_F(TextEdit, StrCatAppendsTheSecondPart) {
  struct Case {
    const char* what;
    std::string setting;
    TData answer;  // the nothing kind: unlinked
    TData event;
    std::string expected;
  };
  // The first part of the event is the left side of the join. The second is used for the right
  // side only when neither a link nor a setting supplies one.
  TData twoParts("a");
  twoParts.append(TData("b"));
  const Case cases[] = {
      {"suffix adder", "END", {}, TData("WK=12VP=3"), "WK=12VP=3END"},
      {"empty first part", "END", {}, TData(""), "END"},
      {"raw bytes in the first part", "END", {}, TData(bytes("\0\x01%2")), bytes("\0\x01%2END")},
      {"linked second part wins", "END", TData(bytes("\0!")), TData("x"), bytes("x\0!")},
      {"no-value answer falls back to the setting", "END", TData::noValue(), TData("x"), "xEND"},
      {"no setting: the next part of a multi-value", "", {}, twoParts, "ab"},
      {"no setting, single value", "", {}, TData("x"), "x"},
      {"an integer as text", "", {}, TData(-5), "-5"},
  };
  for (const Case& c : cases) {
    THIStrCat cat(c.setting);
    Answer second(c.answer);
    // The linked answer has to win over the setting, so rows with both prove the order: x joined
    // with the answer, not with END.
    if (!c.answer.isNull()) connect(cat.dataSecond, second.getValue);
    // The result is text even for a number, since runOn expects the string kind: -5 alone gives
    // the two characters of -5.
    EXPECT_EQ(runOn(cat, cat.doStrCat, TData(c.event)), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace lotrix
