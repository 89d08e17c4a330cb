// The real lotrix-runs binary on run CSVs: its forms, the index it
// rebuilds, and its exit statuses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

using lotrix::testing::readAll;
using lotrix::testing::ToolRun;

// The tool's input format, CRLF included. The rows below must keep this column order.
const std::string kHeader =
    "time,elapsed_s,thermocouple,lower_heater,profile,mode,upper_power,lower_power,firmware,process,missing\r\n";

// A run sampled once a second along straight lines between (t, °C) corners.
std::string runCsv(const std::vector<std::pair<int, double>>& corners) {
  std::string text = kHeader;
  // Each pair of neighbouring corners is one straight segment. Between (0, 25) and (60, 150) the
  // row at 30 s gets 25 + 125 * 30 / 60 = 87.5.
  for (std::size_t c = 1; c < corners.size(); ++c) {
    const auto [t0, v0] = corners[c - 1];
    const auto [t1, v1] = corners[c];
    // A segment leaves out its end, because the next one starts there and the row would appear
    // twice. Only the last segment writes its end, so a run from 0 to 260 s has 261 rows.
    for (int t = t0; t < t1 || (c + 1 == corners.size() && t == t1); ++t) {
      const double value = v0 + (v1 - v0) * (t - t0) / (t1 - t0);
      // The clock time is the same in every row and only elapsed_s moves. All runs made here
      // therefore share one start time and are told apart by file name.
      text += "2026-12-22T10:00:00.000+01:00," + std::to_string(t) + ".000," + std::to_string(value) +
              ",100,4,1,50,40,V1,on,\r\n";
    }
  }
  return text;
}

// Soak 60..150 s (90 s), TAL 170..230 s (60 s), peak 243 °C at 200 s:
// inside sac305.
const std::vector<std::pair<int, double>> kGoodRun = {
    {0, 25}, {60, 150}, {150, 200}, {170, 217}, {200, 243}, {230, 217}, {260, 150}};
// Its peak at 256 °C and 10 s after it back at 217 °C: out of sac305
// (peak, and 40 s above liquidus).
const std::vector<std::pair<int, double>> kHotRun = {
    {0, 25}, {60, 150}, {150, 200}, {170, 217}, {200, 256}, {210, 217}, {260, 150}};

// Gives each test its own folder with a good run, a hot run and a CSV that is no run in runs/, and
// a copy of the good run beside it for tests that name a single file. TearDown removes it all.
class RunsTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("lotrix-runs-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "runs");
    write("runs/lotrix-20261222-100000.csv", runCsv(kGoodRun));
    write("runs/lotrix-20261222-110000.csv", runCsv(kHotRun));
    write("runs/notes.csv", "not a run\r\n");
    write("good.csv", runCsv(kGoodRun));
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the CRLF line ends as they are given.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // Quoted, because the arguments travel as one string and a path with a blank must stay one
  // argument.
  std::string at(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }

  ToolRun runs(const std::string& args) { return lotrix::testing::runTool(LOTRIX_RUNS_PATH, args, dir_); }

  fs::path dir_;
};

TEST_F(RunsTool, ExitStatusSaysWhetherEveryRunIsInTheWindow) {
  // The [peak_c] heading is the file's fourth line, which is the line number the error must give.
  write("bad.toml", "liquidus_c = 217\nsoak_min_c = 150\nsoak_max_c = 200\n[peak_c]\nmin = 250\nmax = 235\n");
  // Status 0 means that no judged run is out of the window, 1 that a run is out, and 2 that
  // something could not be used, even if another file is good. The file notes.csv is passed over
  // inside a folder but is an error when named directly.
  const struct {
    std::string args;
    int status;
    std::string err;
  } cases[] = {
      {"--paste sac305 " + at("good.csv"), 0, ""},
      {"--paste sac305 " + at("runs"), 1, ""},
      {at("runs"), 0, ""},  // no window: nothing is judged
      {"--paste sac305 " + at("good.csv") + " " + at("missing.csv"), 2, "missing.csv: cannot read"},
      {"--paste sac305 " + at("runs/notes.csv") + " " + at("good.csv"), 2, "notes.csv: not a run CSV"},
      {"--paste " + at("bad.toml") + " " + at("good.csv"), 2, "bad.toml:4: peak_c: min 250 is not below max 235"},
      {"--paste nowhere " + at("good.csv"), 2, "nowhere: cannot read the window file"},
      {"--csv --json " + at("good.csv"), 2, "usage: lotrix-runs"},
      {"--colour " + at("good.csv"), 2, "unknown option --colour"},
      {"", 2, "no FILE.csv or DIR given"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runs(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.args << "\n" << run.err;
  }
  // The file that can be read is still done.
  EXPECT_NE(runs("--paste sac305 " + at("missing.csv") + " " + at("good.csv")).out.find("in the window, PWI"),
            std::string::npos);
}

TEST_F(RunsTool, CsvGivesTheIndexRowsAndIndexRebuildsTheSameFile) {
  const ToolRun csv = runs("--csv --paste sac305 " + at("runs"));
  // The hot run is out of the window, so the status is 1 although the output is complete.
  ASSERT_EQ(csv.status, 1) << csv.err;
  const std::string header =
      "start,file,profile,duration_s,peak_c,time_to_peak_s,tal_s,near_peak_s,soak_s,heating_avg_c_per_s,"
      "cooling_avg_c_per_s,heating_max_c_per_s,cooling_max_c_per_s,heat_above_liquidus_c_s,paste,pwi,"
      "verdict,out,incomplete,stop,station,reference,max_dev_c,max_dev_at_s\r\n";
  EXPECT_EQ(csv.out.substr(0, header.size()), header);
  // 243 °C at 200 s, TAL 60 s, 5/26 of 30 s either side within 5 °C, soak
  // 90 s, 26 °C over 30 s up and down, 125 °C over the first 60 s, 67 °C
  // over the last 30 s; PWI: the cooling average, 0.867 against 0..6.
  EXPECT_NE(csv.out.find("2026-12-22T10:00:00.000+01:00,lotrix-20261222-100000.csv,4,260,243,200,60,"
                         "11.538,90,0.867,0.867,2.083,2.233,780,sac305,71.111,in,,,,,,,\r\n"),
            std::string::npos)
      << csv.out;
  EXPECT_NE(csv.out.find(",lotrix-20261222-110000.csv,4,260,256,200,"), std::string::npos) << csv.out;
  // Two figures are out, and a semicolon joins them because the comma separates columns.
  EXPECT_NE(csv.out.find(",sac305,180,out,peak_c;tal_s,,,,,,\r\n"), std::string::npos) << csv.out;
  EXPECT_EQ(csv.out.find("notes.csv"), std::string::npos);

  const ToolRun index = runs("--paste sac305 --index " + at("runs"));
  EXPECT_EQ(index.status, 1) << index.err;
  // The index is written into the folder it describes and must match the --csv output byte for
  // byte.
  EXPECT_EQ(readAll(dir_ / "runs" / "lotrix-runs.csv"), csv.out);
  // The index is not read as a run the next time.
  EXPECT_EQ(runs("--csv --paste sac305 " + at("runs")).out, csv.out);
}

// One folder for a shop's stations: every station's runs are read, each
// row naming the station its file's name carries.
TEST_F(RunsTool, AFolderOfSeveralStationsGivesEachRunItsStation) {
  fs::create_directories(dir_ / "shop");
  write("shop/lotrix-20261222-100000.csv", runCsv(kGoodRun));
  write("shop/lotrix-bench 2-20261222-100000.csv", runCsv(kGoodRun));
  // The station may hold a blank, and the part about the continued run must not end up in its
  // name.
  write("shop/lotrix-bench 2-20261222-110000-continues-20261222-100000.csv", runCsv(kHotRun));
  write("shop/lotrix-20261222-110000-continues-20261222-100000.csv", runCsv(kHotRun));
  const ToolRun csv = runs("--csv " + at("shop"));
  // The hot runs don't raise the status, since no window is given.
  ASSERT_EQ(csv.status, 0) << csv.err;
  // The rows are expected in the order of the file names, which differs from the order in which
  // the files were written.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"lotrix-20261222-100000.csv", ""},
      {"lotrix-20261222-110000-continues-20261222-100000.csv", ""},
      {"lotrix-bench 2-20261222-100000.csv", "bench 2"},
      {"lotrix-bench 2-20261222-110000-continues-20261222-100000.csv", "bench 2"},
  };
  std::size_t from = csv.out.find("\r\n") + 2;  // after the header
  for (const auto& [file, station] : expected) {
    const std::size_t end = csv.out.find("\r\n", from);
    ASSERT_NE(end, std::string::npos) << csv.out;
    const std::string row = csv.out.substr(from, end - from);
    EXPECT_NE(row.find("," + file + ","), std::string::npos) << row;
    // Three empty columns for the reference follow the station. A file without a station leaves
    // that column empty as well.
    EXPECT_TRUE(row.ends_with("," + station + ",,,")) << row;
    from = end + 2;
  }
  // Nothing may follow the fourth row.
  EXPECT_EQ(from, csv.out.size()) << csv.out;
}

TEST_F(RunsTool, AReferenceGivesEachRunsDeviationFromIt) {
  // The good run against itself: no gap, the first time of all.
  const ToolRun csv = runs("--csv --reference " + at("good.csv") + " " + at("runs"));
  // A reference alone judges nothing, so the status stays 0 with the hot run in the folder.
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_NE(csv.out.find(",lotrix-20261222-100000.csv,"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find(",,,,good.csv,0,0\r\n"), std::string::npos) << csv.out;
  const ToolRun table = runs("--reference " + at("good.csv") + " " + at("good.csv"));
  EXPECT_NE(table.out.find("against good.csv: peak 0 °C, TAL 0 s, time to peak 0 s, largest gap 0 °C at 0 s"),
            std::string::npos)
      << table.out;
  // A reference that is no run is refused, although the same file is merely passed over as a
  // member of the folder.
  const ToolRun refused = runs("--reference " + at("runs/notes.csv") + " " + at("runs"));
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("notes.csv: not a run CSV"), std::string::npos) << refused.err;
}

TEST_F(RunsTool, JsonGivesOneObjectPerRun) {
  const ToolRun json = runs("--json " + at("good.csv") + " " + at("runs/lotrix-20261222-110000.csv"));
  ASSERT_EQ(json.status, 0) << json.err;
  // Each object takes one line, so two files give two line ends.
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 2);
  EXPECT_NE(json.out.find("{\"start\":\"2026-12-22T10:00:00.000+01:00\",\"file\":\"good.csv\",\"profile\":\"4\","
                          "\"duration_s\":260,\"peak_c\":243,"),
            std::string::npos)
      << json.out;
  // What was not asked for or not found is null here, where the CSV leaves the column empty; the
  // incomplete figures are an empty list.
  EXPECT_NE(json.out.find("\"paste\":null,\"pwi\":null,\"verdict\":null,\"out\":null,\"incomplete\":[],\"stop\":null,\"station\":null,\"reference\":null,\"max_dev_c\":null,\"max_dev_at_s\":null}"),
            std::string::npos);
}

TEST_F(RunsTool, APrintedBuiltInWindowJudgesAsTheBuiltInOne) {
  const ToolRun printed = runs("--print-paste sac305");
  ASSERT_EQ(printed.status, 0) << printed.err;
  write("mine.toml", printed.out);
  // The whole output is compared, including the paste column. The printed file must therefore
  // carry the name sac305 itself, as its own file name is different.
  EXPECT_EQ(runs("--csv --paste " + at("mine.toml") + " " + at("runs")).out,
            runs("--csv --paste sac305 " + at("runs")).out);
  EXPECT_EQ(runs("--print-paste sac306").status, 2);
}

}  // namespace
