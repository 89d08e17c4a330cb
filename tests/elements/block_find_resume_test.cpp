// THIBlockFind: resuming at the end marker, the block length limit and the
// consumed count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/block_find.h"
#include "probes.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using testing::readFrom;
using testing::Sink;
using BlockFindResume = testing::DeliveryOn;

constexpr auto In = THIBlockFind::Included;
constexpr auto Ex = THIBlockFind::Excluded;
// The next search begins on the end marker's first byte, so in "WK=aWK=bWK" the "WK" at 4 closes
// the first block and opens the second.
constexpr auto AtEnd = THIBlockFind::AtEnd;
// The next search begins past the end marker: in "WK=aWK=bWK=cWK=" it goes on at 6 with "=bWK=",
// so the "b" record is lost.
constexpr auto AfterEnd = THIBlockFind::AfterEnd;

struct Result {
  std::vector<std::string> blocks;
  // Leading bytes the search is done with; a block still open begins right after them.
  std::int32_t consumed;
};

// A new finder for each call, so no count or setting carries over from one case to the next.
Result run(const THIBlockFind::Settings& settings, const std::string& text) {
  THIBlockFind finder(settings);
  Sink found;
  connect(finder.onSearch, found.doTake);
  call(finder.doSearch, TData(text));
  return {found.texts(), readFrom(finder.getConsumed).toInt()};
}

TEST_F(BlockFindResume, BlocksAndConsumedCount) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    THIBlockFind::Settings settings;
    std::string text;
    V blocks;
    std::int32_t consumed;
  };
  // Without an open block the count reaches at least the text's size less one byte under the start
  // marker's length: "abcdeW" gives 6 - 2 = 4, and a one-byte marker holds nothing back, so
  // "<abc><d>x" gives 9. In the limit 6 case "WK=22WK" has 7 bytes and is skipped, yet its end
  // marker at 9 still opens the block of "3".
  const Case cases[] = {
      {"adjacent records, each end marker opens the next", {"WK=", "WK", In, AtEnd},
       "WK=aWK=bWK=cWK=", {"WK=aWK", "WK=bWK", "WK=cWK"}, 12},
      {"after leading bytes", {"WK=", "WK", In, AtEnd}, "xyWK=5WK=", {"WK=5WK"}, 6},
      {"excluded markers", {"WK=", "WK", Ex, AtEnd}, "WK=aWK=bWK", {"a", "b"}, 8},
      {"end marker not followed by a start", {"WK=", "WK", In, AtEnd}, "WK=1WKxWK=2WK",
       {"WK=1WK", "WK=2WK"}, 11},
      {"a started block: done up to its start marker", {"WK=", "WK", In, AtEnd}, "junkWK=1",
       {}, 4},
      {"no start marker: all but what may begin one", {"WK=", "WK", In, AtEnd}, "abcdeW", {}, 4},
      {"shorter than a start marker", {"WK=", "WK", In, AtEnd}, "W", {}, 0},
      {"empty text", {"WK=", "WK", In, AtEnd}, "", {}, 0},
      {"the default resumes after the end marker", {"WK=", "WK", In, AfterEnd},
       "WK=aWK=bWK=cWK=", {"WK=aWK", "WK=cWK"}, 14},
      {"limit: a block of exactly the limit is fired", {"<", ">", Ex, AfterEnd, 5}, "<abc>",
       {"abc"}, 5},
      {"limit: a longer block is passed over, the search goes on", {"<", ">", Ex, AfterEnd, 4},
       "<abc><d>x", {"d"}, 9},
      {"limit counts both markers also when they are excluded", {"WK=", "WK", Ex, AtEnd, 6},
       "WK=1WK=22WK=3WK", {"1", "3"}, 13},
      {"a passed-over last block still counts as consumed", {"<", ">", In, AfterEnd, 3},
       "<a><bc>rest", {"<a>"}, 11},
  };
  for (const Case& c : cases) {
    const Result r = run(c.settings, c.text);
    EXPECT_EQ(r.blocks, c.blocks) << c.what;
    EXPECT_EQ(r.consumed, c.consumed) << c.what;
  }
}

TEST_F(BlockFindResume, ConsumedIsUpToDateWhileABlockIsHandledAndRenewedByEachSearch) {
  THIBlockFind finder({"<", ">", In, AfterEnd});
  // Reads the count from inside the block's delivery, where a value set only after the whole
  // search would still be the old one.
  class Probe : NonCopyable {
   public:
    explicit Probe(THIBlockFind& finder) : finder_(finder) {}
    Input doTake = input<&Probe::take>(this);
    std::vector<std::int32_t> seen;

   private:
    void take(TData&) { seen.push_back(readFrom(finder_.getConsumed).toInt()); }
    THIBlockFind& finder_;
  } probe(finder);
  connect(finder.onSearch, probe.doTake);

  EXPECT_EQ(readFrom(finder.getConsumed).toInt(), 0);
  call(finder.doSearch, TData("<a>..<b>."));
  // The count already includes the block being handled: "<a>" ends at 3, "<b>" at 8.
  EXPECT_EQ(probe.seen, (std::vector<std::int32_t>{3, 8}));
  EXPECT_EQ(readFrom(finder.getConsumed).toInt(), 9);
  call(finder.doSearch, TData("ab<c"));
  // Counted from the start of the new text, not added to the earlier 9: "ab" is done, "<c" stays
  // open.
  EXPECT_EQ(readFrom(finder.getConsumed).toInt(), 2);
}

}  // namespace
}  // namespace lotrix
