/*
 * Checks THIMath's operand sources, result kinds and rounding, first in a small network with
 * THILength and then alone. An operation collects operand 1 and then operand 2, computes, fires
 * onResult and leaves the result readable through getResult. Each operand comes from its linked
 * point, else its setting, else the next open part of the event.
 */
#include "elements/math.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/length.h"
#include "probes.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using testing::Answer;
using testing::readFrom;
using testing::Sink;
using Math = testing::DeliveryOn;

TEST_F(Math, LengthSubtractorAndPlusTwoAdderGiveTheTailLength) {
  // |J| = 13, |B| = 11: 13 - 11 = 2.0, then 2.0 + 2 = 4.
  THILength joinedLength, recordLength;
  THIMath subtractor({.operation = THIMath::Subtract});
  // Only operand 2 has a setting, so the subtractor's 2.0 arrives as the event and becomes operand
  // 1.
  THIMath plusTwo({.operation = THIMath::Add, .operand2 = 2.0, .result = THIMath::Integer});
  Sink tail;
  connect(subtractor.dataOperand1, joinedLength.getResult);
  connect(subtractor.dataOperand2, recordLength.getResult);
  connect(subtractor.onResult, plusTwo.doOperation);
  connect(plusTwo.onResult, tail.doTake);

  // Both lengths have to be measured before the subtraction, because the subtractor pulls them
  // from getResult when it runs and measuring alone does not trigger it.
  call(joinedLength.doLength, TData("WK=12VP=3WK=4"));
  call(recordLength.doLength, TData("WK=12VP=3WK"));
  call(subtractor.doOperation, TData("WK=12VP=3WK"));  // the block, ignored

  const TData difference = readFrom(subtractor.getResult);
  EXPECT_EQ(difference.kind(), kReal);
  EXPECT_EQ(difference.rdata, 2.0);
  ASSERT_EQ(tail.values.size(), 1u);
  EXPECT_EQ(tail.values[0].kind(), kInt);
  EXPECT_EQ(tail.values[0].idata, 4);
}

TEST_F(Math, IntegerResultsRoundHalvesToEven) {
  struct Case {
    double incoming;
    std::int32_t expected;
  };
  // The 2 is added before rounding, so 0.5 becomes 2.5 and rounds to 2, while 1.5 becomes 3.5 and
  // rounds to 4. On the negative side -4.5 becomes -2.5 and rounds to -2. A sum too large for 32
  // bits, as with 1e12, stops at the largest integer.
  const Case cases[] = {{0.5, 2},  {1.5, 4},   {-1.5, 0},  {-3.5, -2}, {-4.5, -2},
                        {0.49, 2}, {0.51, 3},  {2.0, 4},   {-2.5, 0},  {1e12, 2147483647}};
  for (const Case& c : cases) {
    THIMath plusTwo({.operation = THIMath::Add, .operand2 = 2.0, .result = THIMath::Integer});
    Sink result;
    connect(plusTwo.onResult, result.doTake);
    call(plusTwo.doOperation, TData(c.incoming));
    ASSERT_EQ(result.values.size(), 1u);
    EXPECT_EQ(result.values[0].kind(), kInt) << c.incoming;
    EXPECT_EQ(result.values[0].idata, c.expected) << c.incoming;
  }
}

TEST_F(Math, OperandsFollowTheDataPointRule) {
  struct Case {
    const char* what;
    TData answer1;  // the nothing kind: unlinked
    double setting1;
    TData answer2;
    double setting2;
    TData event;
    double expected;  // operand 1 - operand 2
  };
  TData multi(10);
  multi.append(TData(3));
  // A setting of 0 counts as open, which is why the event can replace it: 100 - 4 = 96. An event
  // with one part serves one operand, so after it is used the other stays 0. The text 21a5 reads
  // as 215, and 215 + 3.5 = 218.5.
  const Case cases[] = {
      {"both linked, the event ignored", TData(13), 0, TData(11), 0, TData(100), 2.0},
      {"linked answers win over settings", TData(13), 5, TData(11), 4, TData(), 2.0},
      {"no-value answer falls back to the setting", TData::noValue(), 5, TData(1), 0, TData(), 4.0},
      {"settings win over the event", {}, 5, {}, 4, TData(100), 1.0},
      {"the event goes to the first open operand", {}, 0, {}, 4, TData(100), 96.0},
      {"second operand takes the event after a linked first", TData(1), 0, {}, 0, TData(100),
       -99.0},
      {"a multi-value feeds both", {}, 0, {}, 0, multi, 7.0},
      {"nothing anywhere gives 0", {}, 0, {}, 0, TData(), 0.0},
      {"strings read as reals", TData("21a5"), 0, TData("-3.5"), 0, TData(), 218.5},
  };
  for (const Case& c : cases) {
    THIMath math({.operation = THIMath::Subtract, .operand1 = c.setting1, .operand2 = c.setting2});
    Answer a(c.answer1), b(c.answer2);
    // A null answer leaves the point unlinked, which is how a table row chooses between a linked
    // and an open operand.
    if (!c.answer1.isNull()) connect(math.dataOperand1, a.getValue);
    if (!c.answer2.isNull()) connect(math.dataOperand2, b.getValue);
    Sink result;
    connect(math.onResult, result.doTake);
    call(math.doOperation, TData(c.event));
    ASSERT_EQ(result.values.size(), 1u) << c.what;
    EXPECT_EQ(result.values[0].kind(), kReal) << c.what;
    EXPECT_DOUBLE_EQ(result.values[0].rdata, c.expected) << c.what;
  }
}

// getResult can be read before any operation has run, and the kind already follows the result
// setting rather than a later value.
TEST_F(Math, ResultBeforeTheFirstOperationIsZeroOfTheResultKind) {
  THIMath real({.operation = THIMath::Add});
  THIMath integer({.operation = THIMath::Add, .result = THIMath::Integer});
  EXPECT_EQ(readFrom(real.getResult).kind(), kReal);
  EXPECT_EQ(readFrom(real.getResult).rdata, 0.0);
  EXPECT_EQ(readFrom(integer.getResult).kind(), kInt);
  EXPECT_EQ(readFrom(integer.getResult).idata, 0);
}

}  // namespace
}  // namespace lotrix
