// The folder index: one row per run as it ends, the figures read from the
// rows its CSV got, as lotrix-runs reads them; with a window, the verdict
// in the index and the window's marks in the picture.

#include <gtest/gtest.h>

#include <QImage>
#include <QSysInfo>
#include <chrono>
#include <cmath>
#include <utility>
#include <fstream>
#include <map>
#include <thread>
#include <vector>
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

std::string hostName() { return QSysInfo::machineHostName().toStdString(); }

class RunIndex : public testing::DeliveryOn {
 protected:
  // Two runs a second a record: the first peaks at 240 °C for 50 s above
  // 217 °C, the second only reaches 200 °C.
  void writeTwoRuns(std::optional<review::ProcessWindow> window, std::string station = {},
                    std::optional<review::ReferenceRun> reference = std::nullopt) {
    RunLogSettings settings;
    settings.folder = folder_.path();
    settings.station = std::move(station);
    settings.reference = std::move(reference);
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

  // The reference's line in the pictures.
  QRgb referenceShade() const {
    const RunChartLook look = graph_.look();
    return referenceLineColor(look.lines[0], look.plot.background).rgb();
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
    review::RunSummary summary = review::summarizeRun(read.recording, csv[i].filename().string(), &sac305);
    summary.station = hostName();  // a run CSV does not say where it was written
    EXPECT_EQ(rows[i + 1] + "\r\n", review::indexRow(summary));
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
    EXPECT_TRUE(rows[i].ends_with(",,,,,," + hostName() + ",,,")) << rows[i];
  }
}

TEST_F(RunIndex, AStationNamesItsFilesAndItsRows) {
  writeTwoRuns(std::nullopt, "bench 2");
  const auto csv = filesWith(folder_.path(), ".csv");
  ASSERT_EQ(csv.size(), 2u);
  ASSERT_EQ(filesWith(folder_.path(), ".png").size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(csv[i].filename().string().starts_with("lotrix-bench 2-20")) << csv[i];
    EXPECT_EQ(review::stationInRunFileName(csv[i].filename().string()), "bench 2");
  }
  const std::vector<std::string> rows = csvLines(fileText(folder_.path() / kRunIndexName));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].ends_with(",stop,station,reference,max_dev_c,max_dev_at_s")) << rows[0];
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_TRUE(rows[i].ends_with(",bench 2,,,")) << rows[i];
}

// The first run climbs 1 °C a second from 25 °C, the second from 140 °C:
// against a reference flat at 25 °C for 10 s they are farthest from it at
// its end.
TEST_F(RunIndex, WithAReferenceEachRowEndsWithItsLargestGapFromIt) {
  review::ReferenceRun reference;
  reference.file = "lotrix-bench 1-20261201-080000.csv";
  reference.recording.curve.add(0.0, 25.0);
  reference.recording.curve.add(10.0, 25.0);
  writeTwoRuns(std::nullopt, {}, reference);
  const std::vector<std::string> rows = csvLines(fileText(folder_.path() / kRunIndexName));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].ends_with(",station,reference,max_dev_c,max_dev_at_s")) << rows[0];
  EXPECT_TRUE(rows[1].ends_with(",lotrix-bench 1-20261201-080000.csv,10,10")) << rows[1];
  EXPECT_TRUE(rows[2].ends_with(",lotrix-bench 1-20261201-080000.csv,125,10")) << rows[2];
  // The pictures show the reference's line in a lighter shade of the thermocouple's.
  for (const auto& png : filesWith(folder_.path(), ".png")) {
    const QImage image(QString::fromStdString(png.string()), "PNG");
    EXPECT_TRUE(hasColor(image, referenceShade())) << png;
  }
}

// --reference last-in: a run in the window is the reference of the runs
// after it, handed on as it ends; a run out of it is not.
TEST_F(RunIndex, ARunInTheWindowBecomesTheNextRunsReference) {
  RunLogSettings settings;
  settings.folder = folder_.path();
  settings.look = graph_.look();
  settings.window = review::builtInWindow("sac305");
  settings.referenceFollowsLastIn = true;
  std::vector<EndedRun> ended;
  settings.onRunEnd = [&](const EndedRun& run) { ended.push_back(run); };
  {
    RunLogWriter writer(std::move(settings));
    writer.connected();
    const auto now = std::chrono::system_clock::now();
    int second = 0;
    auto add = [&](double thermocouple, bool running) {
      writer.record({now, std::chrono::steady_clock::time_point(std::chrono::seconds(second++)),
                     decoder_.decode(recordText(static_cast<int>(std::lround(thermocouple)), running))});
    };
    // sac305's good run: 150 °C at 60 s, 200 °C at 150 s, 243 °C at 200 s,
    // 150 °C at 260 s, twice; then a cold run, out of the window.
    const std::vector<std::pair<int, double>> corners = {{0, 25},    {60, 150},  {150, 200}, {170, 217},
                                                         {200, 243}, {230, 217}, {260, 150}};
    for (int n = 0; n < 3; ++n) {
      for (std::size_t c = 1; c < corners.size(); ++c) {
        const auto [t0, v0] = corners[c - 1];
        const auto [t1, v1] = corners[c];
        for (int t = t0; t < t1; ++t) add(n == 2 ? 100.0 : v0 + (v1 - v0) * (t - t0) / (t1 - t0), true);
      }
      for (int i = 0; i < kWholeRecordsToEnd; ++i) add(100, false);
    }
  }
  ASSERT_EQ(ended.size(), 3u);
  ASSERT_TRUE(ended[0].newReference);
  EXPECT_EQ(ended[0].newReference->file, ended[0].csv.filename().string());
  ASSERT_TRUE(ended[1].newReference);
  EXPECT_FALSE(ended[2].newReference);
  const std::vector<std::string> rows = csvLines(fileText(folder_.path() / kRunIndexName));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_NE(rows[1].find(",in,"), std::string::npos) << rows[1];
  EXPECT_TRUE(rows[1].ends_with(",,,")) << rows[1];  // nothing before it to compare with
  EXPECT_TRUE(rows[2].ends_with("," + ended[0].csv.filename().string() + ",0,0")) << rows[2];
  EXPECT_NE(rows[3].find("," + ended[1].csv.filename().string() + ","), std::string::npos) << rows[3];
}

TEST_F(RunIndex, AnIndexThereIsAppendedTo) {
  { std::ofstream(folder_.path() / kRunIndexName, std::ios::binary) << review::indexHeader() << "kept\r\n"; }
  writeTwoRuns(std::nullopt);
  const std::vector<std::string> rows = csvLines(fileText(folder_.path() / kRunIndexName));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], "kept");
}

// Stations sharing a folder: writers appending at once, each with its own
// opening of the index, as two programs have. Rows far longer than one write
// of the system would take make a cut or a mixed row likely without the lock.
TEST_F(RunIndex, WritersAppendingAtOnceLeaveEveryRowWholeAndOnce) {
  constexpr int kWriters = 8;
  constexpr int kRowsEach = 40;
  const auto rowOf = [](int writer, int n) {
    return "w" + std::to_string(writer) + "-" + std::to_string(n) + "," +
           std::string(static_cast<std::size_t>(2000 + 97 * n), static_cast<char>('a' + writer)) + "\r\n";
  };
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int n = 0; n < kRowsEach; ++n) {
        Reason error;
        EXPECT_TRUE(appendRunIndexRow(folder_.path(), rowOf(w, n), error)) << error.english;
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  const std::string text = fileText(folder_.path() / kRunIndexName);
  ASSERT_TRUE(text.starts_with(review::indexHeader()));
  std::map<std::string, int> seen;
  for (std::size_t at = review::indexHeader().size(); at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "a cut row at the end";
    ++seen[text.substr(at, end + 2 - at)];
    at = end + 2;
  }
  ASSERT_EQ(seen.size(), std::size_t{kWriters * kRowsEach});
  for (int w = 0; w < kWriters; ++w) {
    for (int n = 0; n < kRowsEach; ++n) EXPECT_EQ(seen[rowOf(w, n)], 1) << w << "-" << n;
  }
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
    EXPECT_FALSE(hasColor(image, referenceShade()));
  }
}

}  // namespace
}  // namespace lotrix
