/*
 * Runs THIBlockFind with probes linked to its events and compares what they receive with the
 * expected text. A search takes its text from the linked dataText or, failing that, from the value
 * sent to doSearch, fires onSearch for each block in text order and then fires onEndSearch. The
 * probes are connected before doSearch is called, since they record values only as they are fired.
 */
#include "elements/block_find.h"

#include <gtest/gtest.h>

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
using BlockFind = testing::DeliveryOn;

constexpr auto In = THIBlockFind::Included;
constexpr auto Ex = THIBlockFind::Excluded;

// dataText stays unlinked here, so the finder has to search the value passed to doSearch. Finder
// and sink are local, so no case sees state left by an earlier one.
std::vector<std::string> findAll(const THIBlockFind::Settings& settings, const std::string& text) {
  THIBlockFind finder(settings);
  Sink found;
  connect(finder.onSearch, found.doTake);
  call(finder.doSearch, TData(text));
  return found.texts();
}

TEST_F(BlockFind, FindsEveryBlockInTextOrder) {
  using V = std::vector<std::string>;
  const std::string record = "WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40END";
  struct Case {
    const char* what;
    THIBlockFind::Settings settings;
    std::string text;
    V expected;
  };
  // After a match the scan goes on behind the end marker, whose bytes are used up. In
  // WK=aWK=bWK=cWK= the first block takes the WK that opens b, the rest is =bWK=cWK=, and the next
  // block is therefore WK=cWK. The end marker is likewise sought only behind the whole start
  // marker, so ab with markers ab and b gives no block.
  const Case cases[] = {
      // Decoder fields, markers excluded.
      {"thermocouple", {"WT=", "GS", Ex}, record, {"210"}},
      {"lower heater up to its first h", {"RL=", "h", Ex}, record, {"150"}},
      {"upper heater power", {"WK=", "VP", Ex}, record, {"35"}},
      {"value running to the end", {"SN=", "END", Ex}, record, {"40"}},
      {"O= ends at its first S", {"O=", "S", Ex}, record, {"1"}},
      {"key without its terminator", {"RL=", "h", Ex}, "WK=1VP=2RL=150SR=2", {}},
      {"adjacent markers give an empty value", {"WK=", "VP", Ex}, "WK=VP=RL=5h", {""}},
      {"a key twice sends two values", {"a=", ";", Ex}, "a=1;b=2;a=3;", {"1", "3"}},
      {"lower-case key is not found", {"WT=", "GS", Ex}, "wt=210GS", {}},
      {"empty text", {"WT=", "GS", Ex}, "", {}},
      {"markers at the very start and end", {"<", ">", Ex}, "<abc>", {"abc"}},
      {"search resumes after the end marker", {"<", ">", Ex}, "<a><b>x<c>", {"a", "b", "c"}},
      {"start marker inside a block is plain text", {"<", ">", Ex}, "<a<b>", {"a<b"}},
      // Frame assembler's record finder, markers included.
      {"one record", {"WK=", "WK", In}, "WK=12VP=3WK=4", {"WK=12VP=3WK"}},
      {"record after leading bytes", {"WK=", "WK", In}, "xyWK=5WK=", {"WK=5WK"}},
      {"every second of adjacent records", {"WK=", "WK", In}, "WK=aWK=bWK=cWK=",
       {"WK=aWK", "WK=cWK"}},
      {"start marker's own WK does not close it", {"WK=", "WK", In}, "WK=1", {}},
      {"start marker alone", {"WK=", "WK", In}, "WK=", {}},
      {"end marker right after the start, included", {"WK=", "WK", In}, "WK=WK", {"WK=WK"}},
      {"end marker right after the start, excluded", {"WK=", "WK", Ex}, "WK=WK", {""}},
      {"overlapping markers need their own bytes", {"aa", "aa", In}, "aaa", {}},
      {"overlapping markers", {"aa", "aa", In}, "aaaaa", {"aaaa"}},
      {"end marker sharing the start's last byte", {"ab", "b", Ex}, "ab", {}},
      {"raw bytes pass through", {"K=", "E", Ex}, bytes("K=\0\x01%2\xFF" "E"), {bytes("\0\x01%2\xFF")}},
      {"NUL as a marker byte", {bytes("\0"), bytes("\0"), Ex}, bytes("a\0b\0c"), {"b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findAll(c.settings, c.text), c.expected) << c.what;
  }
}

TEST_F(BlockFind, EndOfSearchFiresOnceAfterTheBlocksWithNoValue) {
  THIBlockFind finder({"<", ">", Ex});
  std::vector<std::string> log;
  class Logger : NonCopyable {
   public:
    Logger(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    Input doLog = input<&Logger::add>(this);

   private:
    // A null value logs as (nothing) and an empty text as a bare colon, so the log can tell that
    // onEndSearch carries no value at all.
    void add(TData& d) {
      log_.push_back(tag_ + (d.isNull() ? "(nothing)" : ":" + d.toStr()));
    }
    std::vector<std::string>& log_;
    std::string tag_;
  } found(log, "found"), ended(log, "end");
  connect(finder.onSearch, found.doLog);
  connect(finder.onEndSearch, ended.doLog);

  // The three searches find two, zero and zero blocks, yet each adds one end entry.
  call(finder.doSearch, TData("<a>-<b>"));
  call(finder.doSearch, TData("nothing here"));
  call(finder.doSearch);

  EXPECT_EQ(log, (std::vector<std::string>{"found:a", "found:b", "end(nothing)", "end(nothing)",
                                           "end(nothing)"}));
}

TEST_F(BlockFind, TextComesFromTheDataPointElseFromTheIncomingValue) {
  THIBlockFind finder({"<", ">", Ex});
  Answer text(TData("<linked>"));
  Sink found;
  connect(finder.dataText, text.getValue);
  connect(finder.onSearch, found.doTake);

  call(finder.doSearch, TData("<incoming>"));
  text.value = TData::noValue();
  call(finder.doSearch, TData("<incoming>"));
  // 12 counts as an answer, so it is searched in place of the incoming value. It holds no marker,
  // which leaves two results from three searches.
  text.value = TData(12);  // any kind, read as text
  call(finder.doSearch, TData("<incoming>"));

  EXPECT_EQ(found.texts(), (std::vector<std::string>{"linked", "incoming"}));
}

TEST_F(BlockFind, BlocksThatChangeTheTextSourceDoNotDisturbTheSearch) {
  // Each found block overwrites the memory the text was read from.
  THIBlockFind finder({"<", ">", In});
  THIMemory memory(TData("<a><b><c>"));
  Sink found;
  connect(finder.dataText, memory.getValue);
  // Memory holds just <a> after the first block, so the later blocks can arrive only if the search
  // goes on with the text it read at the start.
  connect(finder.onSearch, memory.doStore);
  connect(memory.onStore, found.doTake);

  call(finder.doSearch);

  EXPECT_EQ(found.texts(), (std::vector<std::string>{"<a>", "<b>", "<c>"}));
}

// The constructor itself throws, before any point is connected, and each marker is checked
// separately.
TEST(BlockFindSettings, EmptyMarkersAreRejectedWhenTheNetworkIsBuilt) {
  EXPECT_THROW(THIBlockFind({"", ">", Ex}), std::invalid_argument);
  EXPECT_THROW(THIBlockFind({"<", "", Ex}), std::invalid_argument);
}

}  // namespace
}  // namespace lotrix
