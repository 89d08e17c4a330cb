// Run CSVs read back: gap rows, missing and damaged values, a cut last row,
// files that are not run CSVs.

#include <gtest/gtest.h>

#include "review/run_reading.h"

namespace lotrix::review {
namespace {

// Run CSV text is built from a header and generated rows, fed to a fresh RunReading in pieces of a
// chosen size, and closed with finish(), which yields a recording or an error. The tests then look
// at the recording's counts and at its curve, where a point's joined flag tells whether the line
// runs on from the point before.
const std::string kHeader =
    "time,elapsed_s,thermocouple,lower_heater,profile,mode,upper_power,lower_power,firmware,process,missing\r\n";

std::string row(const std::string& elapsed, const std::string& thermocouple, const std::string& profile = "3",
                const std::string& missing = "") {
  // The quoted firmware holds a comma, so splitting at each comma without heeding quotes would
  // shift the process and missing columns.
  return "2026-12-22T10:15:03.123+01:00," + elapsed + "," + thermocouple + ",100," + profile +
         ",1,50,40,\"V1,2\",on," + missing + "\r\n";
}

RunReading::Result read(const std::string& text, std::size_t piece) {
  RunReading reading;
  // An empty text never reaches feed(), so finish() alone has to report it.
  for (std::size_t i = 0; i < text.size(); i += piece) reading.feed(std::string_view(text).substr(i, piece));
  return reading.finish();
}

TEST(RunReading, BreaksTheLineAtGapsMissingValuesAndDamagedRowsInAnyPieces) {
  const std::string gapRow = "2026-12-22T10:15:04.000+01:00,1.000,,,,,,,,,6\r\n";
  // Nine complete rows count, the gap and the damaged one included; six give points: 25, 26, 30,
  // 32, 33, 34. The gap, the empty value and the damaged row each break the line before the next
  // point. The last row stops inside its timestamp, so it sets cut and leaves the duration at 2.5.
  const std::string text = kHeader + row("0.000", "25", "\"7\"") + row("0.250", "26") + gapRow +
                           row("1.500", "30") + row("1.750", "") + row("2.000", "32") +
                           "damaged,row\r\n" + row("2.250", "33") + row("2.5", "34") + row("3.000", "35").substr(0, 20);
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, text.size()}) {
    SCOPED_TRACE(piece);
    const RunReading::Result result = read(text, piece);
    ASSERT_EQ(result.error, "");
    const RunRecording& run = result.recording;
    EXPECT_EQ(run.start, "2026-12-22T10:15:03.123+01:00");
    EXPECT_EQ(run.profile, "7");
    EXPECT_EQ(run.rows, 9u);
    EXPECT_EQ(run.damagedRows, 1u);
    EXPECT_TRUE(run.cut);
    EXPECT_EQ(run.duration, 2.5);
    const std::vector<CurvePoint>& points = run.curve.points();
    ASSERT_EQ(points.size(), 6u);
    const bool joined[] = {false, true, false, false, false, true};
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].joined, joined[i]) << i;
    EXPECT_EQ(points[3].value, 32);
  }
}

TEST(RunReading, TellsATextThatIsNotARunCsv) {
  EXPECT_NE(read("", 10).error.find("not a run CSV: it is empty"), std::string::npos);
  EXPECT_NE(read("time,thermocouple,process\r\n1,2,3\r\n", 10).error.find("lacks the columns"),
            std::string::npos);
}

TEST(RunReading, ReadsAnEarlierVersionsColumnsByName) {
  // The columns are reordered, the lines end in a bare LF and the times are no dates, yet both
  // rows count.
  const RunReading::Result result =
      read("elapsed_s,time,missing,thermocouple\n0.5,x,,200\n1.5,y,,210\n", 5);
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.recording.curve.points().size(), 2u);
  EXPECT_EQ(result.recording.curve.points()[1].t, 1.5);
  EXPECT_EQ(result.recording.profile, "");
  EXPECT_FALSE(result.recording.cut);
}

}  // namespace
}  // namespace lotrix::review
