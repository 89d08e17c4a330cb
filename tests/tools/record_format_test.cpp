/*
 * Pins the text of a telemetry record and checks that it can be read back. Two tests compare
 * formatRecord with literal strings, one ties it to the field list from recordFields and
 * joinFields, and the last formats the records of a simulated run and parses them with
 * receiverFields.
 */
#include "sim/record_format.h"

#include <gtest/gtest.h>

#include <string>

#include "receiver_fields.h"
#include "running_record.h"
#include "sim/run_model.h"

namespace lotrix::sim {
namespace {

TEST(SimRecordFormat, RunningRecordHasTheControllersShape) {
  // The terminators are case-sensitive: in hG=0SrSR=2 the Sr ends the hG value and SR= starts the
  // mode.
  EXPECT_EQ(formatRecord(testing::runningRecord(2)), "WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40");
}

TEST(SimRecordFormat, IdleRecordHasNoProcessField) {
  TelemetryRecord r = testing::runningRecord(2);
  // Without a process the whole O= field goes, but the GS that ends the WT value stays, which
  // gives 25GSSN=0.
  r.process.reset();
  r.upperPower = 0;
  r.lowerPower = 0;
  r.thermocouple = 25;
  r.mode = 0;
  EXPECT_EQ(formatRecord(r), "WK=0VP=1.2RL=150hG=0SrSR=0WP=3WT=25GSSN=0");
}

TEST(SimRecordFormat, FieldsJoinToTheRecord) {
  const auto fields = recordFields(testing::runningRecord(2));
  ASSERT_EQ(fields.size(), 9u);
  EXPECT_EQ(fields.front().key, "WK=");
  EXPECT_EQ(fields.back().key, "SN=");
  EXPECT_EQ(joinFields(fields), formatRecord(testing::runningRecord(2)));
}

// Every record of two whole runs (with a stop in the second) reads back, by the
// monitor's terminator rules, as exactly the values the model meant.
TEST(SimRecordFormat, EveryRecordOfARunReadsBackByTheReceiversRules) {
  RunModel model(3);
  bool stopped = false;
  int withProcess = 0;
  int withoutProcess = 0;
  for (double t = 0; t < 800; t += 0.25) {
    model.advanceTo(t);
    // The stop waits for the second run's soak, so the first run passes undisturbed, and the flag
    // keeps it to one stop.
    if (!stopped && model.state().runs == 2 && model.state().phase == Phase::Soak) {
      stopped = model.stop();
    }
    const TelemetryRecord r = telemetryOf(model.state());
    const auto fields = testing::receiverFields(formatRecord(r));
    SCOPED_TRACE(formatRecord(r));
    // The count comes first because at() throws on a missing key.
    ASSERT_EQ(fields.size(), r.process ? 9u : 8u);
    EXPECT_EQ(fields.at("WK="), std::to_string(r.upperPower));
    EXPECT_EQ(fields.at("VP="), r.firmware);
    EXPECT_EQ(fields.at("RL="), std::to_string(r.lowerTemperature));
    EXPECT_EQ(fields.at("SR="), std::to_string(r.mode));
    EXPECT_EQ(fields.at("WP="), std::to_string(r.profile));
    EXPECT_EQ(fields.at("WT="), std::to_string(r.thermocouple));
    EXPECT_EQ(fields.at("SN="), std::to_string(r.lowerPower));
    if (r.process) {
      EXPECT_EQ(fields.at("O="), std::to_string(*r.process));
      ++withProcess;
    } else {
      ++withoutProcess;
    }
  }
  // These make sure the loop met a stop and both record shapes; otherwise the checks above could
  // pass without covering them.
  EXPECT_TRUE(stopped);
  EXPECT_GT(withProcess, 0);
  EXPECT_GT(withoutProcess, 0);
}

}  // namespace
}  // namespace lotrix::sim
