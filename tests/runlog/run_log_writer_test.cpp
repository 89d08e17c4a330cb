// The run log's writer thread: where runs begin and end, the names of their
// files, and a folder that cannot be written.

#include <sys/mount.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QSysInfo>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "protocol/record_decoder.h"
#include "runlog/run_csv.h"
#include "runlog/run_log_fixture.h"
#include "runlog/run_log_writer.h"
#include "support/delivery_on.h"
#include "support/locales.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using namespace lotrix::testing;  // the test support

// 2026-03-01 12:00:00 UTC: runs a second apart get names in time order.
const std::chrono::system_clock::time_point kBase{std::chrono::seconds(1772366400)};

class RunLogWriting : public testing::DeliveryOn {
 protected:
  // `queueLimit`: the records and rows that may wait.
  RunLogSettings settings(std::filesystem::path folder, std::size_t queueLimit = RunLogSettings{}.queueLimit) {
    RunLogSettings s;
    s.folder = std::move(folder);
    s.queueLimit = queueLimit;
    s.look = window_.look();
    s.onFailure = [this](const Reason& why) {
      std::lock_guard lock(failuresMutex_);
      failures_.push_back(why.english);
    };
    return s;
  }

  // A record framed `second` seconds after kBase.
  RunLogRecord record(const std::string& text, int second) {
    return {kBase + std::chrono::seconds(second),
            std::chrono::steady_clock::time_point(std::chrono::seconds(second)),
            decoder_.decode(text)};
  }

  // The thermocouple column of every run's CSV, one list per file.
  static std::vector<std::vector<std::string>> runs(const std::filesystem::path& folder) {
    std::vector<std::vector<std::string>> found;
    for (const auto& csv : filesWith(folder, ".csv")) {
      std::vector<std::string> column;
      const std::vector<std::string> rows = csvLines(fileText(csv));
      for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::string& row = rows[i];
        const std::size_t second = row.find(',', row.find(',') + 1);
        column.push_back(row.substr(second + 1, row.find(',', second + 1) - second - 1));
      }
      found.push_back(column);
    }
    return found;
  }

  // The records without "O=" that end a run, the first (value `second`)
  // its last row.
  void endRun(RunLogWriter& writer, int second) {
    for (int i = 0; i < kWholeRecordsToEnd; ++i) {
      writer.record(record("WK=0VP=2RL=3hG=0SrSR=0WP=2WT=" + std::to_string(second + i) +
                               "GSSN=0END",
                           second));
    }
  }

  testing::TempFolder folder_;
  testing::WindowGraph window_;
  RecordDecoder decoder_;
  // Told on the writer thread.
  std::vector<std::string> failures() {
    std::lock_guard lock(failuresMutex_);
    return failures_;
  }
  void clearFailures() {
    std::lock_guard lock(failuresMutex_);
    failures_.clear();
  }

  std::mutex failuresMutex_;
  std::vector<std::string> failures_;
};

std::string running(int value) {
  return "WK=1VP=2RL=3hG=0SrSR=1WP=2WT=" + std::to_string(value) + "GSO=1SN=4END";
}
std::string idle(int value) {
  return "WK=0VP=2RL=3hG=0SrSR=0WP=2WT=" + std::to_string(value) + "GSSN=0END";
}
// A record with "O=" that lost its lower heater field ("RL=...h") to noise.
std::string damagedRunning(int value) {
  return "WK=1VP=2SR=1WP=2WT=" + std::to_string(value) + "GSO=1SN=4END";
}
// A record that lost its mode field: not whole.
std::string damagedIdle(int value) {
  return "WK=0VP=2RL=3hG=0SrWP=2WT=" + std::to_string(value) + "GSSN=0END";
}

TEST_F(RunLogWriting, WholeRecordsBeginAndEndRunsAndABreakEndsOne) {
  // C: connected; O: a whole record with "O=" (value n); -: a whole one
  // without; o and x: damaged records with and without "O="; B: a break
  // (disconnect or hang-up). The writer is closed (the window closes) at the
  // end of each case.
  struct Step {
    char kind;
    int value = 0;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::vector<std::string>> runs;  // thermocouple values per file
  };
  static_assert(kWholeRecordsToEnd == 3, "the cases end runs with three records without O=");
  const Case cases[] = {
      {"three whole records without O= end a run; the first of them is its last row",
       {{'C'}, {'O', 1}, {'O', 2}, {'-', 3}, {'-', 4}, {'-', 5}, {'-', 6}, {'O', 7}, {'O', 8},
        {'-', 9}, {'-', 10}, {'-', 11}},
       {{"1", "2", "3"}, {"7", "8", "9"}}},
      {"a record whose O= was lost ends nothing: it is a row and the run goes on",
       {{'C'}, {'O', 1}, {'-', 2}, {'O', 3}, {'-', 4}, {'-', 5}, {'O', 6}, {'-', 7}, {'-', 8},
        {'-', 9}},
       {{"1", "2", "3", "4", "5", "6", "7"}}},
      {"damaged records in a run are rows; neither kind ends it or starts one",
       {{'C'}, {'x', 1}, {'o', 2}, {'O', 3}, {'x', 4}, {'o', 5}, {'x', 6}, {'-', 7}, {'x', 8},
        {'-', 9}, {'o', 10}, {'-', 11}, {'-', 12}, {'x', 13}, {'-', 14}, {'o', 15}, {'x', 16}},
       {{"3", "4", "5", "6", "7", "8", "9", "10", "11"}}},
      {"a break mid-run ends it; records until the next connect are not logged",
       {{'C'}, {'O', 1}, {'O', 2}, {'B'}, {'O', 3}, {'C'}, {'O', 4}, {'-', 5}},
       {{"1", "2"}, {"4", "5"}}},
      {"a break while the end is being confirmed keeps the rows up to the last",
       {{'C'}, {'O', 1}, {'-', 2}, {'-', 3}, {'B'}, {'C'}, {'O', 4}},
       {{"1", "2"}, {"4"}}},
      {"the window closing mid-run ends it", {{'C'}, {'O', 1}, {'O', 2}}, {{"1", "2"}}},
      {"records without O= only make no run", {{'C'}, {'-', 1}, {'-', 2}, {'B'}}, {}},
      {"nothing is logged before a connect", {{'O', 1}, {'-', 2}}, {}},
  };
  for (const Case& c : cases) {
    testing::TempFolder folder;
    {
      RunLogWriter writer(settings(folder.path()));
      int second = 0;
      for (const Step& step : c.steps) {
        second += 2;
        switch (step.kind) {
          case 'C': writer.connected(); break;
          case 'B': writer.interrupted(); break;
          case 'O': writer.record(record(running(step.value), second)); break;
          case '-': writer.record(record(idle(step.value), second)); break;
          case 'o': writer.record(record(damagedRunning(step.value), second)); break;
          case 'x': writer.record(record(damagedIdle(step.value), second)); break;
        }
      }
    }
    EXPECT_EQ(runs(folder.path()), c.runs) << c.what;
    EXPECT_EQ(filesWith(folder.path(), ".png").size(), c.runs.size()) << c.what;
  }
  EXPECT_TRUE(failures().empty());
}

// Who sent a run's first stop is handed on with the ended run; the guard's
// stops are marked in the picture ("СТОП" in red above the plot), the
// button's are not, and the CSV has a row per record either way.
TEST_F(RunLogWriting, AnEndedRunSaysWhoSentItsFirstStopAndThePictureMarksTheGuards) {
  const struct {
    const char* what;
    std::vector<std::pair<int, RunStop>> stops;  // at which record, by whom
    RunStop stop;
    bool marked;
  } cases[] = {
      {"nobody", {}, RunStop::None, false},
      {"the guard, then a person", {{10, RunStop::Guard}, {14, RunStop::Button}}, RunStop::Guard, true},
      {"a person, then the guard", {{6, RunStop::Button}, {12, RunStop::Guard}}, RunStop::Button, true},
      {"a person only", {{10, RunStop::Button}}, RunStop::Button, false},
      {"a stop before the run belongs to none", {{-1, RunStop::Guard}}, RunStop::None, false},
  };
  for (const auto& c : cases) {
    testing::TempFolder folder;
    std::vector<EndedRun> ended;
    {
      RunLogSettings s = settings(folder.path());
      s.onRunEnd = [&ended](const EndedRun& run) { ended.push_back(run); };
      RunLogWriter writer(std::move(s));
      writer.connected();
      const auto stopsAt = [&](int i) {
        for (const auto& [at, who] : c.stops) {
          if (at == i) writer.stopped(who, std::chrono::steady_clock::time_point(std::chrono::seconds(i)));
        }
      };
      stopsAt(-1);
      for (int i = 0; i < 20; ++i) {
        writer.record(record(running(200 + i), i));
        stopsAt(i);
      }
      endRun(writer, 20);
      writer.drain();
    }
    ASSERT_EQ(ended.size(), 1u) << c.what;
    EXPECT_EQ(ended[0].stop, c.stop) << c.what;
    EXPECT_EQ(ended[0].csv.extension(), ".csv") << c.what;
    ASSERT_EQ(runs(folder.path()).size(), 1u) << c.what;
    EXPECT_EQ(runs(folder.path())[0].size(), 21u) << c.what;  // 20 records and the first without O=
    const auto png = filesWith(folder.path(), ".png");
    ASSERT_EQ(png.size(), 1u) << c.what;
    const QImage image(QString::fromStdString(png[0].string()), "PNG");
    // Between the legend and the plot area.
    EXPECT_EQ(hasColor(image, qRgb(255, 0, 0), QRect(0, 80, image.width(), 19)), c.marked) << c.what;
    // The index row's stop column says who stopped the run; the station
    // (the host name without --station) and no reference follow it.
    std::ifstream index(folder.path() / "lotrix-runs.csv", std::ios::binary);
    const std::string indexText((std::istreambuf_iterator<char>(index)), std::istreambuf_iterator<char>());
    const std::string rowEnd =
        "," + std::string(runStopColumn(c.stop)) + "," + QSysInfo::machineHostName().toStdString() + ",,,\r\n";
    ASSERT_GE(indexText.size(), rowEnd.size()) << c.what;
    EXPECT_EQ(indexText.substr(indexText.size() - rowEnd.size()), rowEnd) << c.what << ": " << indexText;
  }
  EXPECT_EQ(runStopColumn(RunStop::Guard), "guard");
  EXPECT_EQ(runStopColumn(RunStop::Button), "button");
  EXPECT_EQ(runStopColumn(RunStop::None), "");
}

// A run's CSV and picture are the same bytes under every locale: its
// numbers (elapsed seconds, the picture's axis labels) never take a decimal
// comma.
TEST_F(RunLogWriting, FilesAreTheSameBytesUnderEveryLocale) {
  LOTRIX_NEEDS_TEST_LOCALES();
  std::vector<std::string> inC;
  for (const std::string& name : testing::kTestLocales) {
    SCOPED_TRACE(name);
    const testing::ScopedLocale locale(name);
    const std::filesystem::path folder = folder_.path() / name;
    {
      RunLogWriter writer(settings(folder));
      writer.connected();
      for (int i = 0; i < 90; ++i) {
        writer.record({kBase + std::chrono::milliseconds(250 * i),
                       std::chrono::steady_clock::time_point(std::chrono::milliseconds(250 * i)),
                       decoder_.decode(i < 89 ? running(100 + i) : idle(0))});
      }
    }
    const auto csv = filesWith(folder, ".csv");
    const auto png = filesWith(folder, ".png");
    ASSERT_EQ(csv.size(), 1u);
    ASSERT_EQ(png.size(), 1u);
    const std::vector<std::string> files = {fileText(csv[0]), fileText(png[0])};
    EXPECT_NE(files[0].find(",0.250,"), std::string::npos);
    if (inC.empty()) {
      inC = files;
    } else {
      EXPECT_TRUE(files[0] == inC[0]) << files[0].substr(0, 300);
      EXPECT_TRUE(files[1] == inC[1]) << "the pictures differ";
    }
  }
  EXPECT_TRUE(failures().empty());
}

TEST_F(RunLogWriting, NamesComeFromTheStartSortInStartOrderAndNeverOverwriteOrFollowALink) {
  const auto stampAt = [](int second) {
    return QDateTime::fromSecsSinceEpoch(std::chrono::system_clock::to_time_t(kBase + std::chrono::seconds(second)))
        .toString(QStringLiteral("yyyyMMdd-HHmmss"))
        .toStdString();
  };
  const std::filesystem::path folder = folder_.path() / "new" / "runs";  // created
  std::filesystem::create_directories(folder);
  // Taken already: the start second's CSV by a file, the next second's
  // picture by a dangling link.
  { std::ofstream(folder / ("lotrix-" + stampAt(2) + ".csv")) << "keep"; }
  std::filesystem::create_symlink(folder_.path() / "nowhere", folder / ("lotrix-" + stampAt(3) + ".png"));
  {
    RunLogWriter writer(settings(folder));
    writer.connected();
    for (int run = 0; run < 2; ++run) {  // both start within the same second
      writer.record(record(running(1), 2));
      endRun(writer, 2);
    }
  }
  EXPECT_EQ(fileText(folder / ("lotrix-" + stampAt(2) + ".csv")), "keep");
  EXPECT_EQ(std::filesystem::read_symlink(folder / ("lotrix-" + stampAt(3) + ".png")),
            folder_.path() / "nowhere");
  EXPECT_FALSE(std::filesystem::exists(folder / ("lotrix-" + stampAt(3) + ".csv")));
  // The runs take the next free seconds, so the names sort as they started.
  for (const int second : {4, 5}) {
    const std::string name = "lotrix-" + stampAt(second);
    EXPECT_EQ(csvLines(fileText(folder / (name + ".csv"))).size(), 3u) << name;
    EXPECT_FALSE(QImage(QString::fromStdString((folder / (name + ".png")).string())).isNull()) << name;
  }
  EXPECT_EQ(filesWith(folder, ".part").size(), 0u);
  EXPECT_TRUE(failures().empty());
}

TEST_F(RunLogWriting, AFolderThatCannotBeMadeIsToldOnceAndLoggingGoesOn) {
  // Under a regular file no folder can be made, whoever runs the test.
  { std::ofstream(folder_.path() / "file") << "x"; }
  const std::filesystem::path folder = folder_.path() / "file" / "runs";
  for (const bool toldThroughCallback : {true, false}) {
    RunLogSettings s = settings(folder);
    if (!toldThroughCallback) s.onFailure = nullptr;
    ::testing::internal::CaptureStderr();
    {
      RunLogWriter writer(std::move(s));
      writer.connected();
      for (int run = 0; run < 3; ++run) {
        writer.record(record(running(1), 2 * run));
        endRun(writer, 2 * run + 1);
      }
    }
    std::vector<std::string> said = lines(::testing::internal::GetCapturedStderr());
    const std::vector<std::string> told = failures();
    // Each run's rows waited for a folder that never came; its end says so.
    const std::string notWritten =
        "lotrix: run log: 2 records were not written: they could not be written before the run ended";
    if (toldThroughCallback) {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0].rfind("run log: cannot create the folder " + folder.string(), 0), 0u)
          << told[0];
      EXPECT_EQ(said, std::vector<std::string>(3, notWritten));
    } else {
      EXPECT_EQ(told.size(), 1u);  // none more
      EXPECT_EQ(said, (std::vector<std::string>{"lotrix: " + told[0], notWritten, notWritten, notWritten}));
    }
  }
}

TEST_F(RunLogWriting, AFolderThatExistsButTakesNoFileIsToldAtStart) {
  // No file can be made in /proc, whoever runs the test.
  { RunLogWriter writer(settings("/proc/self")); }
  ASSERT_EQ(failures().size(), 1u);
  EXPECT_EQ(failures()[0].rfind("run log: cannot write into the folder /proc/self: ", 0), 0u)
      << failures()[0];
  // The check leaves nothing behind in a folder that can be written.
  { RunLogWriter writer(settings(folder_.path())); }
  EXPECT_EQ(failures().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST_F(RunLogWriting, AfterAFailureARunThatCanBeWrittenIsAndTheNextFailureIsToldAgain) {
  const std::filesystem::path folder = folder_.path() / "runs";
  const auto block = [&] { std::ofstream(folder_.path() / "runs") << "x"; };  // a file, no folder
  const auto oneRun = [&](RunLogWriter& writer, int second) {
    writer.record(record(running(second), second));
    endRun(writer, second + 1);
    writer.drain();
  };
  block();
  {
    RunLogWriter writer(settings(folder));
    writer.connected();
    oneRun(writer, 0);
    EXPECT_EQ(failures().size(), 1u);  // told at start-up, not again for the run
    std::filesystem::remove(folder_.path() / "runs");
    oneRun(writer, 10);
    EXPECT_EQ(runs(folder), (std::vector<std::vector<std::string>>{{"10", "11"}}));
    std::filesystem::rename(folder, folder_.path() / "kept");
    block();
    oneRun(writer, 20);
  }
  EXPECT_EQ(failures().size(), 2u);
}

// The rows of a CSV, each cut at its commas (the rows of these tests hold
// no quoted field).
std::vector<std::vector<std::string>> csvCells(const std::filesystem::path& csv) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& row : csvLines(fileText(csv))) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (std::size_t comma; (comma = row.find(',', at)) != std::string::npos; at = comma + 1) {
      cells.push_back(row.substr(at, comma - at));
    }
    cells.push_back(row.substr(at));
    rows.push_back(cells);
  }
  return rows;
}

// Columns of a run log's CSV.
constexpr std::size_t kTime = 0, kElapsed = 1, kThermocouple = 2, kMissing = 10;

TEST_F(RunLogWriting, RecordsThatCannotBeWrittenAreToldAtOnceAndARowMarksTheGapWhereItHappened) {
  // Records 1 to 3 fill what may wait (the limit is 3), 4 to 9 are left
  // out: by a writer that a disk which does not answer holds back (the
  // queue fills), or by a disk that refuses rows (the rows wait).
  struct Case {
    const char* what;
    std::function<void(RunLogWriter&, TestDisk&)> leaveSixOut;
    std::vector<std::string> told;  // the beginnings of what onFailure was told
  };
  const Case cases[] = {
      {"the writer held back",
       [&](RunLogWriter& writer, TestDisk& disk) {
         disk.hang();
         writer.record(record(running(0), 0));
         disk.waitUntilAWriteHangs();  // the run's first row
         for (int i = 1; i <= 9; ++i) writer.record(record(running(i), i));
         // Told before the first record left out is given back.
         EXPECT_EQ(failures().size(), 1u);
         disk.answer();
       },
       {"run log: writing has fallen behind the controller (is the disk responding?): records are "
        "being left out, and a row of the CSV will mark the gap"}},
      {"the disk refusing rows",
       [&](RunLogWriter& writer, TestDisk& disk) {
         writer.record(record(running(0), 0));
         writer.drain();
         disk.refuse();
         for (int i = 1; i <= 9; ++i) {
           writer.record(record(running(i), i));
           writer.drain();
         }
         disk.answer();
       },
       {"run log: cannot write ", "run log: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder folder;
    clearFailures();
    ::testing::internal::CaptureStderr();
    {
      TestDisk disk;
      RunLogWriter writer(settings(folder.path(), 3));
      writer.connected();
      c.leaveSixOut(writer, disk);
      // One at a time, so that none of these is left out of the small queue.
      const auto send = [&](const std::string& text, int second) {
        writer.drain();
        writer.record(record(text, second));
      };
      send(running(10), 10);
      send(running(11), 11);
      for (int i = 0; i < kWholeRecordsToEnd; ++i) send(idle(12 + i), 12 + i);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::vector<std::string> told = failures();
    ASSERT_EQ(told.size(), c.told.size()) << ::testing::PrintToString(told);
    for (std::size_t i = 0; i < told.size(); ++i) EXPECT_EQ(told[i].rfind(c.told[i], 0), 0u) << told[i];
    if (told.size() == 2) {
      EXPECT_NE(told[1].find("the disk has not taken rows for too long: records are being left out"),
                std::string::npos)
          << told[1];
    }

    const auto csv = filesWith(folder.path(), ".csv");
    ASSERT_EQ(csv.size(), 1u);
    const auto rows = csvCells(csv[0]);
    std::vector<std::string> thermocouple;
    std::vector<std::string> missing;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].size(), 11u) << i;
      thermocouple.push_back(rows[i][kThermocouple]);
      missing.push_back(rows[i][kMissing]);
    }
    EXPECT_EQ(rows[0][kMissing], "missing");
    EXPECT_EQ(thermocouple, (std::vector<std::string>{"0", "1", "2", "3", "", "10", "11", "12"}));
    EXPECT_EQ(missing, (std::vector<std::string>{"", "", "", "", "6", "", "", ""}));
    // The gap's row: when its first record was framed, all else empty.
    const std::vector<std::string>& gap = rows[5];
    EXPECT_EQ(gap[kTime], runCsvTime(kBase + 4s));
    EXPECT_EQ(gap[kElapsed], "4.000");
    EXPECT_EQ(std::count(gap.begin() + 2, gap.begin() + kMissing, std::string()), 8);
    EXPECT_EQ(said, "lotrix: run log " + csv[0].string() + ": 6 records were left out from " +
                        runCsvTime(kBase + 4s) +
                        " on: writing fell behind the controller; a row of the CSV marks the gap\n");
    EXPECT_FALSE(QImage(QString::fromStdString(filesWith(folder.path(), ".png")[0].string())).isNull());
  }
}

TEST_F(RunLogWriting, RecordsLeftOutJustBeforeARunStartsBeginIt) {
  // The writer is held while it writes the first run's last row: the two
  // records that end the run and the first of five more without "O=" wait,
  // four are left out, and the record after them starts a run, which may
  // have begun with them.
  ::testing::internal::CaptureStderr();
  {
    TestDisk disk;
    RunLogWriter writer(settings(folder_.path(), 3));
    writer.connected();
    writer.record(record(running(1), 1));
    writer.drain();
    disk.hang();
    static_assert(kWholeRecordsToEnd == 3);
    writer.record(record(idle(2), 2));
    disk.waitUntilAWriteHangs();  // the run's last row, alone in the writer's hands
    writer.record(record(idle(3), 3));
    writer.record(record(idle(4), 4));
    for (int i = 5; i <= 9; ++i) writer.record(record(idle(i), i));
    disk.answer();
    writer.drain();
    writer.record(record(running(20), 20));
    writer.interrupted();
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(runs(folder_.path()), (std::vector<std::vector<std::string>>{{"1", "2"}, {"", "20"}}));
  const auto csv = filesWith(folder_.path(), ".csv");
  ASSERT_EQ(csv.size(), 2u);
  const auto rows = csvCells(csv[1]);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][kTime], runCsvTime(kBase + 6s));
  EXPECT_EQ(rows[1][kElapsed], "0.000");
  EXPECT_EQ(rows[1][kMissing], "4");
  EXPECT_EQ(rows[2][kElapsed], "14.000");
  // The run is named after the first record left out.
  const QString six = QDateTime::fromSecsSinceEpoch(std::chrono::system_clock::to_time_t(kBase + 6s))
                          .toString(QStringLiteral("yyyyMMdd-HHmmss"));
  EXPECT_EQ(csv[1].filename().string(), "lotrix-" + six.toStdString() + ".csv");
  EXPECT_NE(said.find(": 4 records were left out from " + runCsvTime(kBase + 6s) + " on"), std::string::npos)
      << said;
}

TEST_F(RunLogWriting, ACloseThatTheDiskDoesNotLetFinishTellsWhatWasNotWritten) {
  TestDisk disk;
  disk.hang();
  RunLogWriter writer(settings(folder_.path()));
  writer.connected();
  writer.record(record(running(0), 0));
  disk.waitUntilAWriteHangs();  // the run's first row
  for (int i = 1; i < 5; ++i) writer.record(record(running(i), i));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(writer.close(50ms));
  EXPECT_FALSE(writer.close(10ms));  // told once
  const std::string csv = filesWith(folder_.path(), ".csv").at(0).string();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "lotrix: run log: writing did not finish within 50 ms (is the disk responding?): 5 "
            "records and the picture of " + csv + " were not written\n");
  writer.record(record(running(9), 9));  // after the close: not taken
  disk.answer();
  EXPECT_TRUE(writer.close());
  EXPECT_TRUE(failures().empty());  // nothing told once the close gave up
}

// A small file system of the test's own (tmpfs, which needs root; skipped
// where mounting is not allowed), unmounted at the end.
class SmallDisk {
 public:
  explicit SmallDisk(std::filesystem::path at) : at_(std::move(at)) {
    std::filesystem::create_directories(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Takes every byte left, in a file of its own.
  void fill() {
    std::ofstream filler(at_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  void free() { std::filesystem::remove(at_ / "filler"); }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

TEST_F(RunLogWriting, AFullDiskLeavesWholeRowsAndWritingResumesWhenSpaceReturns) {
  SmallDisk disk(folder_.path() / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  const std::filesystem::path folder = folder_.path() / "disk";
  {
    RunLogWriter writer(settings(folder));
    writer.connected();
    int value = 0;
    const auto rows = [&](int count) {
      for (int i = 0; i < count; ++i, ++value) writer.record(record(running(value), value));
      writer.drain();
    };
    rows(10);
    disk.fill();
    rows(80);  // crosses a page of the file: a row is cut by the full disk and taken back
    EXPECT_EQ(failures().size(), 1u) << ::testing::PrintToString(failures());
    disk.free();
    rows(10);
    endRun(writer, value);
  }
  std::vector<std::string> expected;
  for (int i = 0; i <= 100; ++i) expected.push_back(std::to_string(i));  // 100: the last row
  const std::vector<std::vector<std::string>> written = runs(folder);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0], expected);
  const std::string text = fileText(filesWith(folder, ".csv")[0]);
  EXPECT_TRUE(text.ends_with("\r\n"));
  for (const std::string& row : csvLines(text)) {
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), 10) << row;
  }
  const auto png = filesWith(folder, ".png");
  ASSERT_EQ(png.size(), 1u);
  EXPECT_FALSE(QImage(QString::fromStdString(png[0].string())).isNull());
}

TEST_F(RunLogWriting, APictureThatDoesNotFitLeavesNoPictureAndNoTemporaryFile) {
  SmallDisk disk(folder_.path() / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  const std::filesystem::path folder = folder_.path() / "disk";
  {
    RunLogWriter writer(settings(folder));
    writer.connected();
    writer.record(record(running(1), 1));
    endRun(writer, 2);  // three rows
    writer.drain();
  }
  ASSERT_EQ(filesWith(folder, ".png").size(), 1u);
  std::filesystem::remove(filesWith(folder, ".png")[0]);
  std::filesystem::remove(filesWith(folder, ".csv")[0]);
  {
    RunLogWriter writer(settings(folder));
    writer.connected();
    writer.record(record(running(1), 1));
    writer.drain();
    disk.fill();  // the rows fit in the CSV's first page, the picture not
    endRun(writer, 2);
  }
  EXPECT_EQ(csvLines(fileText(filesWith(folder, ".csv")[0])).size(), 3u);  // the header, two rows
  EXPECT_TRUE(filesWith(folder, ".png").empty());
  EXPECT_TRUE(filesWith(folder, ".part").empty());
  std::size_t hidden = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    hidden += entry.path().filename().string().starts_with(".");
  }
  EXPECT_EQ(hidden, 0u);
  ASSERT_FALSE(failures().empty());
  EXPECT_NE(failures().back().find(".png"), std::string::npos) << failures().back();
}

// The folder or the file taken away mid-run is noticed at the next write
// and told at once; the run goes on in a new pair in the folder (made again
// when it is gone), named after the moment it goes on and the run's start.
// A folder covered by a read-only file system keeps the rows waiting until
// the path leads to the file again.
TEST_F(RunLogWriting, FilesTakenAwayMidRunAreToldAndTheRunGoesOnInFilesThatContinueIt) {
  const std::filesystem::path folder = folder_.path() / "runs";
  const std::filesystem::path moved = folder_.path() / "moved";
  const auto mountAt = [&](unsigned long flags) {
    return ::mount("tmpfs", folder.c_str(), "tmpfs", flags, "size=64k") == 0;
  };
  const auto unmount = [&] { ::umount2(folder.c_str(), MNT_DETACH); };
  bool canMount = false;
  {
    std::filesystem::create_directories(folder);
    canMount = mountAt(0);
    unmount();
    std::filesystem::remove_all(folder);
  }
  const auto stampAt = [](int second) {
    return QDateTime::fromSecsSinceEpoch(std::chrono::system_clock::to_time_t(kBase + std::chrono::seconds(second)))
        .toString(QStringLiteral("yyyyMMdd-HHmmss"))
        .toStdString();
  };
  const std::string first = "lotrix-" + stampAt(0);
  const std::string next = "lotrix-" + stampAt(3) + "-continues-" + stampAt(0);
  struct Case {
    const char* what;
    bool mounts;
    std::function<void()> before;  // the run
    std::function<void(const std::filesystem::path& csv)> takeAway;  // after its third row
    std::function<void()> giveBack;  // after two more records
    bool goesOnInNewFiles;  // else the rows wait and go on in the first CSV
  };
  const std::function<void()> nothing = [] {};
  const Case cases[] = {
      {"the folder deleted", false, nothing, [&](const auto&) { std::filesystem::remove_all(folder); },
       nothing, true},
      {"the file deleted", false, nothing, [&](const auto& csv) { std::filesystem::remove(csv); }, nothing,
       true},
      {"the folder renamed", false, nothing, [&](const auto&) { std::filesystem::rename(folder, moved); },
       nothing, true},
      {"the file system under it unmounted", true, [&] { ASSERT_TRUE(mountAt(0)); },
       [&](const auto&) { unmount(); }, nothing, true},
      {"a read-only file system mounted over the folder, then taken off", true, nothing,
       [&](const auto&) { ASSERT_TRUE(mountAt(MS_RDONLY)); }, unmount, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.mounts && !canMount) {
      std::cout << "skipped where mounting is not allowed: " << c.what << "\n";
      continue;
    }
    clearFailures();
    std::filesystem::create_directories(folder);
    ::testing::internal::CaptureStderr();
    {
      c.before();
      RunLogWriter writer(settings(folder));
      writer.connected();
      for (int i = 0; i < 3; ++i) writer.record(record(running(i), i));
      writer.drain();
      c.takeAway(folder / (first + ".csv"));
      writer.record(record(running(3), 3));
      writer.record(record(running(4), 4));
      writer.drain();
      c.giveBack();
      writer.record(record(running(5), 5));
      endRun(writer, 6);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string gone = "run log: " + (folder / (first + ".csv")).string() +
                             ": the file is gone (deleted, moved, or its folder removed or unmounted); ";
    const std::vector<std::string> told = failures();
    EXPECT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    const std::string toldFirst = told.empty() ? std::string() : told[0];
    std::vector<std::string> names;
    std::error_code noFolder;
    for (const auto& entry : std::filesystem::directory_iterator(folder, noFolder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    if (c.goesOnInNewFiles) {
      EXPECT_EQ(toldFirst, gone + "the run goes on in " + (folder / (next + ".csv")).string());
      EXPECT_EQ(names, (std::vector<std::string>{next + ".csv", next + ".png", "lotrix-runs.csv"}));
      EXPECT_EQ(runs(folder), (std::vector<std::vector<std::string>>{{"3", "4", "5", "6"}}));
      EXPECT_FALSE(QImage(QString::fromStdString((folder / (next + ".png")).string())).isNull());
    } else {
      EXPECT_EQ(toldFirst.rfind(gone + "a new file cannot be made, the rows wait: cannot create " +
                                    (folder / next).string() + ".csv: ",
                                0),
                0u)
          << toldFirst;
      EXPECT_NE(said.find(": the file is there again: the run goes on in it\n"), std::string::npos) << said;
      EXPECT_EQ(names, (std::vector<std::string>{first + ".csv", first + ".png", "lotrix-runs.csv"}));
      EXPECT_EQ(runs(folder), (std::vector<std::vector<std::string>>{{"0", "1", "2", "3", "4", "5", "6"}}));
    }
    if (std::filesystem::exists(moved)) {
      // The rows written before the folder went stay with it.
      EXPECT_EQ(runs(moved), (std::vector<std::vector<std::string>>{{"0", "1", "2"}}));
      std::filesystem::remove_all(moved);
    }
    unmount();
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace lotrix
