/*
 * Checks how a normalised record is split into field values, first with the record decoder alone,
 * then through the stream decoder, which takes raw chunks. The fixture joins the outputs of all
 * fields to one log, so a test sees the values and also the order in which they were sent. The
 * stream decoder hands a callback the record's text, its fields and the process state they lead
 * to. It does so only when the next record begins, so the last one started stays pending.
 */
#include "protocol/telemetry_decoder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "event_log.h"
#include "protocol/stream_decoder.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using V = std::vector<std::string>;

// Indexed by fieldIndex, so the order must match the field numbering; otherwise a right value
// would be logged under another field's tag.
const char* const kTags[kFieldCount] = {"thermocouple", "lower heater", "profile",
                                        "mode",         "upper power",  "lower power",
                                        "firmware",     "hG",           "O"};

class TelemetryDecoding : public testing::DeliveryOn {
 protected:
  TelemetryDecoding() {
    for (const Field field : kFields) {
      connect(decoder.found(field), log.tagged(kTags[fieldIndex(field)]));
    }
  }
  V decode(const std::string& record) {
    call(decoder.doRecord, TData(record));
    return log.take();
  }

  TelemetryDecoder decoder;
  testing::EventLog log;
};

// The order sent is that of the search, not of the record: "WK=" comes first in the text, yet its
// value is sent fifth. A value runs from its key to the field's terminator, so "RL=150hG=0" gives
// 150, and without the "h" the field is not sent at all.
TEST_F(TelemetryDecoding, SendsTheFieldsInSearchOrder) {
  struct Case {
    const char* what;
    std::string record;
    V sent;
  };
  const Case cases[] = {
      {"all nine fields",
       "WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40END",
       {"thermocouple:210", "lower heater:150", "profile:3", "mode:2", "upper power:35",
        "lower power:40", "firmware:1.2", "hG:0", "O:1"}},
      {"without hG= the lower heater's terminator h is missing",
       "WK=35VP=1.2RL=150SR=2WP=3WT=210GSO=1SN=40END",
       {"thermocouple:210", "profile:3", "mode:2", "upper power:35", "lower power:40",
        "firmware:1.2", "O:1"}},
      {"empty values are sent",
       "WK=VP=RL=5hG=SrSN=END",
       {"lower heater:5", "upper power:", "lower power:", "firmware:", "hG:"}},
      {"a key twice sends both values in order",
       "WK=1VP=2RL=3hWT=4GSWT=5GSEND",
       {"thermocouple:4", "thermocouple:5", "lower heater:3", "upper power:1", "firmware:2"}},
      {"lower-case keys are not found", "wk=1vp=2rl=3hwt=4gso=1sn=2END", {}},
      {"a terminator inside a value cuts it short", "WK=1VP=2RL=3hO=1xSyzSN=4END",
       {"lower heater:3", "upper power:1", "lower power:4", "firmware:2", "O:1x"}},
      {"control characters stay in the value", "WK=1VP=2RL=3\r\nhSN=4\tEND",
       {"lower heater:3\r\n", "upper power:1", "lower power:4\t", "firmware:2"}},
      {"an empty record sends nothing", "", {}},
  };
  // One decoder serves all cases, so a value kept from an earlier record would show up in a later
  // one.
  for (const Case& c : cases) EXPECT_EQ(decode(c.record), c.sent) << c.what;
}

TEST_F(TelemetryDecoding, AFieldOutsideTheNineFailsWhenTheNetworkIsBuilt) {
  // kFieldCount is one past the last valid index.
  EXPECT_THROW(decoder.found(static_cast<Field>(kFieldCount)), std::out_of_range);
}

// The stream decoder as the tools use it: records with their fields and the
// state in which they leave the STOP button.
using StreamDecoding = testing::DeliveryOn;

TEST_F(StreamDecoding, HandsOverEachRecordWithItsFieldsAndProcessState) {
  std::vector<DecodedRecord> got;
  StreamDecoder stream([&](const DecodedRecord& r) { got.push_back(r); });
  stream.feed("junkWK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40");
  // The leading "WK=" completes the record of the first chunk, and the closing "WK=" completes the
  // fourth and opens a fifth.
  stream.feed("WK=1RL=2hG=0SrSN=3WK=4 O=1SN=5WK=6SN=7WK=");
  stream.feed("");

  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].text, "WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40END");
  EXPECT_EQ(got[0].fields.size(), kFieldCount);
  EXPECT_EQ(got[0].fields.front(), (DecodedField{Field::Thermocouple, "210"}));
  EXPECT_EQ(got[0].process, ProcessState::On);  // hG= first, then O=
  EXPECT_EQ(got[1].process, ProcessState::Off);
  // An absent field gives a null pointer, so this must stop the test before the next line
  // dereferences it.
  ASSERT_NE(got[1].lastValue(Field::LowerHeaterTemperature), nullptr);
  EXPECT_EQ(*got[1].lastValue(Field::LowerHeaterTemperature), "2");
  EXPECT_EQ(got[1].lastValue(Field::Thermocouple), nullptr);
  EXPECT_EQ(got[2].text, "WK=4O=1SN=5END");
  EXPECT_EQ(got[2].process, ProcessState::On);
  // This record has neither "hG=" nor "O=", so nothing in it decides the state.
  EXPECT_EQ(got[3].process, ProcessState::Unchanged);
  EXPECT_EQ(*got[3].lastValue(Field::LowerHeaterPower), "7");

  stream.feed("8SN=9");  // continues the pending "WK="
  stream.reset();
  // Had the reset kept "WK=8SN=9", this "WK" would end it and bring a fifth record.
  stream.feed("WK");
  EXPECT_EQ(got.size(), 4u) << "a reset drops the started record";
}

}  // namespace
}  // namespace lotrix
