// A reference run read at start: its records in their order for the graph
// (a gap's row standing for the records it counts), and the files it is
// refused for, each named with its path and why.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "review/reference_run.h"

namespace lotrix::review {
namespace {

// Eleven columns; the rows built below must keep this order and number.
const std::string kHeader =
    "time,elapsed_s,thermocouple,lower_heater,profile,mode,upper_power,lower_power,firmware,process,missing\r\n";

// Values are passed as text so that a cell can be left empty. With `missing` empty the row is an
// ordinary record; a number there belongs to a gap's row.
std::string row(const std::string& elapsed, const std::string& thermocouple, const std::string& lower,
                const std::string& missing = "") {
  return "2026-12-22T10:15:03.123+01:00," + elapsed + "," + thermocouple + "," + lower + ",3,1,50,40,V1,on," +
         missing + "\r\n";
}

class ReferenceRunFile : public ::testing::Test {
 protected:
  ReferenceRunFile() {
    // The test's name is part of the path, so the tests of this fixture do not share a folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("lotrix-reference-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  ~ReferenceRunFile() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path write(const std::string& name, const std::string& text) {
    // The name is passed on as UTF-8 explicitly; a path made from plain chars would be read in the
    // system's own encoding on Windows and could garble "эталон.csv".
    const std::filesystem::path path = folder_ / std::filesystem::path(std::u8string(name.begin(), name.end()));
    // Binary mode keeps "\r\n" as written, where Windows text mode would add another "\r". The
    // temporary stream closes at the end of the statement, so the file is complete before it is
    // loaded.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(ReferenceRunFile, GivesTheRecordsInTheirOrderAGapStandingForItsCount) {
  const std::string gap = "2026-12-22T10:15:04.000+01:00,0.500,,,,,,,,,3\r\n";
  const std::filesystem::path path =
      write("эталон.csv", kHeader + row("0.000", "25", "100") + row("0.250", "", "101") + gap +
                              row("1.250", "30", "") + "damaged,row\r\n" + row("1.500", "31", "104"));
  const ReferenceLoad load = loadReferenceRun(path);
  ASSERT_TRUE(load.run) << load.error;
  // Only the file's name is kept here, while errors carry the whole path.
  EXPECT_EQ(load.run->file, "эталон.csv");
  const std::vector<RecordValues>& records = load.run->recording.records;
  ASSERT_EQ(records.size(), 7u);  // 2 records, 3 left out, 2 records; the damaged row is none
  EXPECT_EQ(records[0].thermocouple, 25.0);
  EXPECT_EQ(records[0].lowerHeater, 100.0);
  // An empty cell gives no value, not 0, and the record still keeps its place.
  EXPECT_EQ(records[1].thermocouple, std::nullopt);
  EXPECT_EQ(records[1].lowerHeater, 101.0);
  // The gap's count of 3 fills places 2 to 4 with records that have no values, so the row at 1.250
  // s lands at index 5.
  for (std::size_t k = 2; k < 5; ++k) EXPECT_FALSE(records[k].thermocouple || records[k].lowerHeater) << k;
  EXPECT_EQ(records[5].thermocouple, 30.0);
  EXPECT_EQ(records[5].lowerHeater, std::nullopt);
  EXPECT_EQ(records[6].thermocouple, 31.0);
}

// In "cut.csv" the first 30 characters of the second row are just its time and the comma, with no
// line end. A damaged row in the middle is merely skipped, as the test above shows, but a cut last
// row refuses the file. "cold.csv" has lower heater values only, which is not enough.
TEST_F(ReferenceRunFile, RefusesWhatIsNoWholeRunWithThermocoupleValuesNamingThePath) {
  const struct {
    const char* name;
    std::string text;
    const char* why;
  } cases[] = {
      {"notes.csv", "a,b\r\n1,2\r\n", "not a run CSV"},
      {"empty.csv", "", "not a run CSV: it is empty"},
      {"header.csv", kHeader, "it holds no record"},
      {"cut.csv", kHeader + row("0.000", "25", "100") + row("0.250", "26", "100").substr(0, 30),
       "its last row is cut off"},
      {"cold.csv", kHeader + row("0.000", "", "100") + row("0.250", "", "100"), "it holds no thermocouple value"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path path = write(c.name, c.text);
    const ReferenceLoad load = loadReferenceRun(path);
    EXPECT_FALSE(load.run) << c.name;
    // u8string() gives char8_t characters, copied into a std::string here to compare with the
    // error's text.
    const std::u8string pathText = path.u8string();
    EXPECT_TRUE(load.error.starts_with(std::string(pathText.begin(), pathText.end()) + ": ")) << load.error;
    EXPECT_NE(load.error.find(c.why), std::string::npos) << load.error;
  }
  // This file is never written, so the error comes from reading it and not from its content.
  const ReferenceLoad missing = loadReferenceRun(folder_ / "gone.csv");
  EXPECT_NE(missing.error.find("gone.csv: cannot read"), std::string::npos) << missing.error;
}

}  // namespace
}  // namespace lotrix::review
