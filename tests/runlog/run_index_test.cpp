// The folder index: one row per run as it ends, the figures read from the
// rows its CSV got, as lotrix-runs reads them; with a window, the verdict
// in the index and the window's marks in the picture.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <fstream>
#include <string>

#include "protocol/record_decoder.h"
#include "review/run_summary.h"
#include "runlog/run_index.h"
#include "runlog/run_log_fixture.h"
#include "runlog/run_log_writer.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using namespace lotrix::testing;

// A record of the controller: its thermocouple value and whether a process runs.
std::string recordText(int thermocouple, bool running) {
  return "WK=30VP=1.2RL=100hG=0SrSR=1WP=3WT=" + std::to_string(thermocouple) + "GS" +
         (running ? "O=1" : "") + "SN=40END";
}

class RunIndex : public testing::DeliveryOn {
 protected:
  // Two runs a second a record: the first peaks at 240 °C for 50 s above
  // 217 °C, the second only reaches 200 °C.
  void writeTwoRuns(std::optional<review::ProcessWindow> window) {
    RunLogSettings settings;
    settings.folder = folder_.path();
    settings.look = graph_.look();
    settings.window = std::move(window);
    RunLogWriter writer(std::move(settings));
    writer.connected();
    const auto now = std::chrono::system_clock::now();
    int second = 0;
    auto add = [&](int thermocouple, bool running) {
      writer.record({now, std::chrono::steady_clock::time_point(std::chrono::seconds(second++)),
                     decoder_.decode(recordText(thermocouple, running))});
    };
    for (int t = 0; t <= 200; ++t) add(t <= 150 ? 25 + t : 175 + (t - 150) * 2 - (t > 175 ? (t - 175) * 4 : 0), true);
    for (int i = 0; i < kWholeRecordsToEnd; ++i) add(100, false);
    for (int t = 0; t <= 60; ++t) add(140 + t, true);
  }

  TempFolder folder_;
  WindowGraph graph_;
  RecordDecoder decoder_;
};

TEST_F(RunIndex, HoldsARowPerRunThatLotrixRunsWouldGiveForItsCsv) {
  writeTwoRuns(review::builtInWindow("sac305"));
  const auto csv = filesWith(folder_.path(), ".csv");
  ASSERT_EQ(csv.size(), 2u);
  const std::vector<std::string> rows = csvLines(fileText(folder_.path() / kRunIndexName));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0] + "\r\n", review::indexHeader());
  const review::ProcessWindow sac305 = *review::builtInWindow("sac305");
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const review::RunReading::Result read = review::readRunFile(csv[i]);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(rows[i + 1] + "\r\n",
              review::indexRow(review::summarizeRun(read.recording, csv[i].filename().string(), &sac305)));
  }
  // 25 °C up to 175 °C at 150 s, 225 °C at 175 s, then 2 °C a second down:
  // the last row is the first record without "O=".
  EXPECT_NE(rows[1].find(",3,201,225,175,"), std::string::npos) << rows[1];
  EXPECT_NE(rows[1].find(",sac305,"), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find(",3,60,200,60,0,"), std::string::npos) << rows[2];
  EXPECT_NE(rows[2].find(",out,peak_c;tal_s;soak_s;heating_avg_c_per_s;cooling_avg_c_per_s,"),
            std::string::npos)
      << rows[2];
}

TEST_F(RunIndex, WithoutAWindowTheVerdictColumnsStayEmpty) {
  writeTwoRuns(std::nullopt);
  const std::vector<std::string> rows = csvLines(fileText(folder_.path() / kRunIndexName));
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].substr(rows[i].size() - 5), ",,,,,") << rows[i];
  }
}

TEST_F(RunIndex, AnIndexThereIsAppendedTo) {
  { std::ofstream(folder_.path() / kRunIndexName, std::ios::binary) << review::indexHeader() << "kept\r\n"; }
  writeTwoRuns(std::nullopt);
  const std::vector<std::string> rows = csvLines(fileText(folder_.path() / kRunIndexName));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], "kept");
}

TEST_F(RunIndex, ThePictureShowsTheWindowsLiquidusOnlyWithAWindow) {
  const QRgb liquidus = qRgb(128, 0, 128);
  for (const bool withWindow : {false, true}) {
    SCOPED_TRACE(withWindow);
    writeTwoRuns(withWindow ? review::builtInWindow("sac305") : std::nullopt);
    const auto png = filesWith(folder_.path(), ".png");
    ASSERT_EQ(png.size(), withWindow ? 4u : 2u);
    const QImage image(QString::fromStdString(png.back().string()), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(hasColor(image, liquidus), withWindow);
  }
}

}  // namespace
}  // namespace lotrix
