// The run log's CSV: records cut by the real frame assembler, decoded and
// written with their time stamps, values as lotrix-decode --csv writes them.

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/multi.h"
#include "protocol/frame_assembler.h"
#include "runlog/run_log.h"
#include "runlog/run_log_fixture.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using namespace lotrix::testing;  // the test support

class RunLogCsv : public testing::DeliveryOn {
 protected:
  RunLogSettings settings() {
    RunLogSettings s;
    s.folder = folder_.path();
    s.look = window_.look();
    return s;
  }

  // Feeds `stream` in chunks of 7 bytes through a frame assembler into `log`.
  static void feed(RunLog& log, const std::string& stream) {
    THIMultiElementEx<FrameAssembler> assembler;
    connect(assembler.out(FrameAssembler::kRecordOut), log.doRecord);
    for (std::size_t at = 0; at < stream.size(); at += 7) {
      call(assembler.in(FrameAssembler::kChunkIn), TData(stream.substr(at, 7)));
    }
  }

  testing::TempFolder folder_;
  testing::WindowGraph window_;
};

TEST_F(RunLogCsv, RowsHoldTheAssembledRecordsWithTimeAndElapsedSeconds) {
  {
    RunLog log;
    log.start(settings());
    call(log.doConnect);
    feed(log,
         "junkWK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40"
         "WK=3 6VP=1.2RL=151hSR=a\"bWP=1,5WT=211GSO=1SN=41"   // a blank, a quote, a comma
         "WK=37VP=\xC2\x31RL=152hSR=2WP=3WT=212GSO=1SN=4\r2"  // Windows-1251 "В", a CR
         "WK=0VP=1.2RL=20hG=0SrSR=0WP=3WT=30GSSN=0"           // no "O=": the last row
         "WK=");
  }
  const auto csv = filesWith(folder_.path(), ".csv");
  ASSERT_EQ(csv.size(), 1u);
  const std::vector<std::string> rows = csvLines(fileText(csv[0]));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0],
            "time,elapsed_s,thermocouple,lower_heater,profile,mode,upper_power,lower_power,"
            "firmware,process,missing");
  // The decoded columns, then "missing", empty in a record's row.
  const std::vector<std::string> fields = {
      "210,150,3,2,35,40,1.2,on,",
      "211,151,\"1,5\",\"a\"\"b\",36,41,1.2,on,",
      "212,152,3,2,37,4\\r2,\xD0\x92" "1,on,",
      "30,20,3,0,0,0,1.2,off,",
  };
  const std::regex stamped(R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d),(\d+\.\d{3}),(.*))");
  double previous = 0.0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(rows[i + 1], m, stamped)) << rows[i + 1];
    EXPECT_EQ(m[3].str(), fields[i]);
    const double elapsed = std::stod(m[2].str());
    if (i == 0) {
      EXPECT_EQ(m[2].str(), "0.000");
    }
    EXPECT_GE(elapsed, previous);
    previous = elapsed;
  }
  const std::string stem = csv[0].stem().string();
  EXPECT_TRUE(std::regex_match(stem, std::regex(R"(lotrix-\d{8}-\d{6})"))) << stem;
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / (stem + ".png")));
}

TEST_F(RunLogCsv, EachRowIsOnDiskWhileTheRunGoesOn) {
  RunLog log;
  log.start(settings());
  call(log.doConnect);
  feed(log, "WK=1VP=2RL=3hG=0SrSR=1WP=2WT=200GSO=1SN=4WK=1VP=2RL=3hG=0SrSR=1WP=2WT=201GSO=1SN=4WK=");
  // No end yet, no picture (an empty file holds its name), but both rows
  // can already be read.
  const auto written = [&] {
    const auto csv = filesWith(folder_.path(), ".csv");
    return csv.size() == 1 && csvLines(fileText(csv[0])).size() == 3;
  };
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (!written() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(written());
  const auto png = filesWith(folder_.path(), ".png");
  ASSERT_EQ(png.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(png[0]), 0u);
}

TEST_F(RunLogCsv, WithoutStartNothingIsWritten) {
  {
    RunLog log;
    call(log.doConnect);
    feed(log, "WK=1VP=2RL=3hSR=1WP=2WT=200GSO=1SN=4WK=0SN=0WK=");
    EXPECT_FALSE(log.logging());
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

}  // namespace
}  // namespace lotrix
