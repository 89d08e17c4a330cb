/*
 * Checks how THIFormatStr puts argument values into a mask of numbered placeholders. doFormat
 * gathers the arguments from linked data points or from the incoming value, fills the mask in a
 * single pass, fires onResult and keeps the text for getResult. Much of the input holds percent
 * signs or NUL bytes, since argument text has to come through unchanged.
 */
#include "elements/format_str.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "elements/memory.h"
#include "probes.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using testing::Answer;
using testing::bytes;
using testing::Sink;
using FormatStr = testing::DeliveryOn;

// Formats `mask` with every argument answered by a data point.
std::string format(const std::string& mask, const std::vector<std::string>& args) {
  THIFormatStr element(args.size(), mask);
  // Each answer is linked by reference to its own object and cannot be copied. A deque leaves
  // existing elements in place as it grows, so earlier links stay valid.
  std::deque<Answer> answers;
  // Argument numbers start at 1 while the vector starts at 0, hence args[n - 1].
  for (std::size_t n = 1; n <= args.size(); ++n) {
    answers.emplace_back(TData(args[n - 1]));
    connect(element.dataArg(n), answers.back().getValue);
  }
  Sink result;
  connect(element.onResult, result.doTake);
  call(element.doFormat);
  EXPECT_EQ(result.values.size(), 1u);
  // The expectation above does not stop the function, so the empty case needs its own return to
  // avoid indexing an empty vector.
  return result.values.empty() ? "<none>" : result.values[0].toStr();
}

TEST_F(FormatStr, FillsPlaceholdersInOnePass) {
  struct Case {
    const char* what;
    std::string mask;
    std::vector<std::string> args;
    std::string expected;
  };
  const std::vector<std::string> twelve = {"a", "b", "c", "d", "e", "f",
                                           "g", "h", "i", "j", "k", "L"};
  // The number of arguments decides how digits are read. With two arguments %12 is %1 followed by
  // a plain 2, giving a2; with twelve it names the last one, giving L.
  const Case cases[] = {
      {"joiner", "%1%2", {"WK=1", "2VP=3"}, "WK=12VP=3"},
      {"text around and between", "<%1|%2>", {"a", "b"}, "<a|b>"},
      {"any order, repeated", "%2%1%2", {"a", "b"}, "bab"},
      {"empty arguments", "%1%2", {"", ""}, ""},
      {"empty mask", "", {"a", "b"}, ""},
      {"%% is one percent sign", "%%1=%1", {"a", "b"}, "%1=a"},
      {"placeholders naming no argument stay", "%0%3%x%", {"a", "b"}, "%0%3%x%"},
      {"longest prefix naming an argument", "%12", {"a", "b"}, "a2"},
      {"two-digit placeholder", "%12%1", twelve, "La"},
      {"arguments are never rescanned", "%1%2", {"%2", "%1"}, "%2%1"},
      {"raw bytes in arguments", "%1%2", {bytes("P\0\x01%2"), bytes("%\0K\x01")},
       bytes("P\0\x01%2%\0K\x01")},
      {"raw bytes in the mask", bytes("\0%1\x01"), {"a"}, bytes("\0a\x01")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format(c.mask, c.args), c.expected) << c.what;
  }
}

TEST_F(FormatStr, JoinerReadsTheFirstArgumentFromMemoryAndTakesTheIncomingValue) {
  THIFormatStr joiner(2, "%1%2");
  THIMemory pending;
  Sink joined;
  connect(joiner.dataArg(1), pending.getValue);
  connect(joiner.onResult, joined.doTake);

  call(joiner.doFormat, TData("WK=1"));  // nothing pending yet
  call(pending.doStore, TData(bytes("WK=1\0")));
  // The incoming text contains %2 itself. It has to appear literally in the result, which shows
  // that inserted text is not scanned for placeholders.
  call(joiner.doFormat, TData(bytes("\x01%22VP")));

  EXPECT_EQ(joined.texts(), (std::vector<std::string>{"WK=1", bytes("WK=1\0\x01%22VP")}));
  const TData last = testing::readFrom(joiner.getResult);
  EXPECT_EQ(last.kind(), kStr);
  EXPECT_EQ(last.sdata, bytes("WK=1\0\x01%22VP"));
}

TEST_F(FormatStr, UnlinkedArgumentsShareTheIncomingValue) {
  // The first unlinked argument takes the incoming value, the next one the
  // next part of a multi-value, the rest the empty text.
  THIFormatStr element(3, "[%1|%2|%3]");
  Sink result;
  connect(element.onResult, result.doTake);

  TData multi("x");
  multi.append(TData(5));
  call(element.doFormat, std::move(multi));
  // A single value has no next part, so the second placeholder is empty and the 5 of the previous
  // call is not reused.
  call(element.doFormat, TData("y"));

  EXPECT_EQ(result.texts(), (std::vector<std::string>{"[x|5|]", "[y||]"}));
}

// Valid numbers run from 1 to the count given to the constructor, so both 0 and 3 are refused
// here.
TEST(FormatStrPoints, ArgumentNumbersOutsideTheMaskFailWhenTheNetworkIsBuilt) {
  THIFormatStr element(2, "%1%2");
  EXPECT_NO_THROW(element.dataArg(2));
  EXPECT_THROW(element.dataArg(0), std::out_of_range);
  EXPECT_THROW(element.dataArg(3), std::out_of_range);
}

}  // namespace
}  // namespace lotrix
