/*
 * Checks THIMemory, which keeps a value of whatever kind it is given, and THILength, which
 * measures a value as text in bytes. Both act when their input is called and are read back
 * afterwards through a data source, so the tests compare the fired value with the stored one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/length.h"
#include "elements/memory.h"
#include "probes.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using testing::Answer;
using testing::bytes;
using testing::readFrom;
using testing::Sink;
using Memory = testing::DeliveryOn;
using Length = testing::DeliveryOn;

TEST_F(Memory, StoreKeepsTheValueAndFiresItClearReturnsToTheDefault) {
  THIMemory none;
  THIMemory withDefault(TData(7));
  Sink stored;
  connect(none.onStore, stored.doTake);

  // Before any store the memory answers its default, or null when it was built without one.
  EXPECT_TRUE(readFrom(none.getValue).isNull());
  EXPECT_EQ(readFrom(withDefault.getValue).toInt(), 7);

  call(none.doStore, TData(bytes("a\0\x01%2")));
  call(none.doStore, TData(42));
  call(withDefault.doStore, TData("x"));
  // withDefault also stored a value, but its onStore is not linked to this sink, so two entries
  // are expected.
  ASSERT_EQ(stored.values.size(), 2u);
  EXPECT_EQ(stored.values[0].sdata, bytes("a\0\x01%2"));
  EXPECT_EQ(stored.values[1].kind(), kInt);
  const TData kept = readFrom(none.getValue);
  EXPECT_EQ(kept.kind(), kInt);  // the kind is kept, not turned into text
  EXPECT_EQ(kept.idata, 42);

  // Clearing ignores the incoming value and goes back to the default, so withDefault answers 7
  // again and not x.
  call(none.doClear, TData("ignored"));
  call(withDefault.doClear);
  EXPECT_TRUE(readFrom(none.getValue).isNull());
  EXPECT_EQ(readFrom(none.getValue).toStr(), "");
  EXPECT_EQ(readFrom(withDefault.getValue).toInt(), 7);
  EXPECT_EQ(stored.values.size(), 2u);  // clearing fires nothing
}

TEST_F(Length, CountsBytes) {
  struct Case {
    const char* what;
    TData value;
    std::int32_t expected;
  };
  // A number is measured by its decimal text with the sign, so -1234 counts 5. NUL does not end
  // the text.
  const Case cases[] = {
      {"empty text", TData(""), 0},
      {"nothing", TData(), 0},
      {"plain", TData("WK=12VP=3WK"), 11},
      {"NUL and 0x01 count", TData(bytes("\0\x01\0")), 3},
      {"Windows-1251 letters are one byte", TData("\xD1\xD2\xCE\xCF"), 4},
      {"an integer by its text", TData(-1234), 5},
  };
  for (const Case& c : cases) {
    THILength meter;
    Sink result;
    connect(meter.onResult, result.doTake);
    call(meter.doLength, TData(c.value));
    ASSERT_EQ(result.values.size(), 1u) << c.what;
    EXPECT_EQ(result.values[0].kind(), kInt) << c.what;
    EXPECT_EQ(result.values[0].idata, c.expected) << c.what;
    EXPECT_EQ(readFrom(meter.getResult).idata, c.expected) << c.what;
  }
}

TEST_F(Length, TextFromTheDataPointElseTheIncomingValue) {
  THILength meter;
  EXPECT_EQ(readFrom(meter.getResult).kind(), kInt);
  EXPECT_EQ(readFrom(meter.getResult).idata, 0);

  Answer text(TData("four"));
  connect(meter.dataText, text.getValue);
  // The two texts differ in length, so the result shows which was measured: 4 for the linked text,
  // 8 for the incoming one.
  call(meter.doLength, TData("incoming"));
  EXPECT_EQ(readFrom(meter.getResult).idata, 4);
  text.value = TData::noValue();
  call(meter.doLength, TData("incoming"));
  EXPECT_EQ(readFrom(meter.getResult).idata, 8);
}

}  // namespace
}  // namespace lotrix
