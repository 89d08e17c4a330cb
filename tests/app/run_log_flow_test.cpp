// The run log in the main container, over real pseudo-terminals: runs end
// with a disconnect, a hang-up and the window closing, each with its CSV and
// its picture in the window's colours; what cannot be written is told in the
// window.

#include <stdlib.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/main_form.h"
#include "core/delivery.h"
#include "link/link_probes.h"
#include "support/locales.h"
#include "support/pty_pair.h"
#include "runlog/run_log_fixture.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using namespace lotrix::testing;  // the test support

constexpr const char* kRunning = "WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40";

bool waitOnGui(const std::function<bool()>& done) {
  return waitFor([&] {
    QCoreApplication::processEvents();
    return done();
  }, 5000ms);
}

class RunLogFlow : public ::testing::Test {
 protected:
  // The first port is there at start-up, so discovery proposes COM1.
  void SetUp() override {
    Delivery::reset();
    ptys_.push_back(std::make_unique<PtyPair>());
    ::setenv("LOTRIX_COM1", ptys_.back()->slavePath().c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("LOTRIX_COM1");
    Delivery::reset();
  }

  // Connects over a new pseudo-terminal (the first one at first) and sends
  // `records` running records.
  PtyPair& connectAndSend(MainContainer& form, int records) {
    if (ptys_.back()->master() < 0) {
      ptys_.push_back(std::make_unique<PtyPair>());
      ::setenv("LOTRIX_COM1", ptys_.back()->slavePath().c_str(), 1);
    }
    connectButton(form)->click();
    EXPECT_TRUE(waitFor([&] { return form.serialPort.isOpen(); }));
    // Four records a second, as the controller sends them, so the picture's
    // lines have a length.
    for (int i = 0; i < records; ++i) {
      ptys_.back()->send(kRunning);
      std::this_thread::sleep_for(250ms);
    }
    ptys_.back()->send("WK=");
    return *ptys_.back();
  }

  // Sends `count` more running records over the line of the last connect,
  // each framed by the next one's "WK=" (the last one's is sent).
  void sendMore(int count) {
    const std::string body = std::string(kRunning).substr(3);  // after "WK=", pending
    for (int i = 0; i < count; ++i) ptys_.back()->send(body + "WK=");
  }

  // Whether the run log's part of the status line comes to show `text`
  // (UTF-8), in red or not.
  static bool logShows(MainContainer& form, const std::string& text, bool red) {
    return waitOnGui([&] {
      return form.statusLine.logText() == QString::fromStdString(text) && form.statusLine.logFailing() == red;
    });
  }

  static QPushButton* connectButton(MainContainer& form) {
    return form.controlPanel.inner().connectionPanel.inner().connectButton().widget();
  }

  // The CSV files' row counts (header not counted), smallest first.
  std::vector<std::size_t> rowCounts() {
    std::vector<std::size_t> counts;
    for (const auto& csv : filesWith(folder_.path(), ".csv")) {
      counts.push_back(csvLines(fileText(csv)).size() - 1);
    }
    std::sort(counts.begin(), counts.end());
    return counts;
  }
  // The pictures written; an empty .png holds the name of a run in progress.
  std::size_t picturesWritten() {
    std::size_t done = 0;
    for (const auto& png : filesWith(folder_.path(), ".png")) done += std::filesystem::file_size(png) > 0;
    return done;
  }
  std::size_t rowsWritten() {
    std::size_t all = 0;
    for (const std::size_t n : rowCounts()) all += n;
    return all;
  }

  // Hands `count` running records to the run log at once, as the frame
  // assembler does with the records of a long chunk, on a thread of their
  // own as the acquisition cycle's. Straight to its input: the acquisition
  // timer holds the processing chain through each empty read and takes it
  // again at once, so a thread that waits for it may never get it.
  static void recordsAtOnce(MainContainer& form, int count) {
    const std::string record = std::string(kRunning) + "END";
    std::thread([&] {
      for (int i = 0; i < count; ++i) call(form.runLog.doRecord, TData(record));
    }).join();
  }

  MonitorOptions logInto(const std::filesystem::path& folder) {
    MonitorOptions options;
    options.logDirectory = QString::fromStdString(folder.string());
    return options;
  }

  testing::TempFolder folder_;
  std::vector<std::unique_ptr<PtyPair>> ptys_;
};

TEST_F(RunLogFlow, DisconnectHangUpAndWindowCloseEachEndARun) {
  RunChartLook look;
  {
    MonitorOptions options;
    options.logDirectory = QString::fromStdString(folder_.path().string());
    MainContainer form(options);
    Delivery::startUp();
    look = makeRunChartLook(form.graph, {&form.thermocoupleLine, &form.lowerHeaterTemperatureLine,
                                         &form.upperHeaterPowerLine, &form.lowerHeaterPowerLine});
    QPushButton* button = connectButton(form);
    const QString disconnected = QString::fromUtf8("Подключить");

    connectAndSend(form, 3);
    ASSERT_TRUE(waitFor([&] { return rowsWritten() == 3; })) << rowsWritten();
    button->click();  // disconnect
    ASSERT_TRUE(waitFor([&] { return picturesWritten() == 1; }));

    PtyPair& unplugged = connectAndSend(form, 2);
    ASSERT_TRUE(waitFor([&] { return rowsWritten() == 5; })) << rowsWritten();
    unplugged.closeMaster();  // hang-up
    ASSERT_TRUE(waitOnGui([&] { return button->text() == disconnected; }));
    ASSERT_TRUE(waitFor([&] { return picturesWritten() == 2; }));

    connectAndSend(form, 2);
    ASSERT_TRUE(waitFor([&] { return rowsWritten() == 7; })) << rowsWritten();
    EXPECT_EQ(picturesWritten(), 2u);
    form.mainForm.userClose();
  }  // the window closes mid-run
  EXPECT_EQ(rowCounts(), (std::vector<std::size_t>{2, 2, 3}));
  const auto pictures = filesWith(folder_.path(), ".png");
  ASSERT_EQ(pictures.size(), 3u);
  const QImage image(QString::fromStdString(pictures[0].string()), "PNG");
  const QRect plot(0, 100, image.width(), image.height() - 100);
  for (const QColor& line : look.lines) {
    EXPECT_TRUE(testing::hasColor(image, line.rgb(), plot)) << line.name().toStdString();
  }
}

TEST_F(RunLogFlow, AFolderThatCannotBeWrittenIsToldOnceInTheWindowAndMonitoringGoesOn) {
  { std::ofstream(folder_.path() / "file") << "x"; }
  const std::filesystem::path folder = folder_.path() / "file" / "runs";
  ::testing::internal::CaptureStderr();
  {
    MonitorOptions options;
    options.logDirectory = QString::fromStdString(folder.string());
    MainContainer form(options);
    Delivery::startUp();
    QMessageBox* box = form.failureBox.box();
    ASSERT_TRUE(waitOnGui([&] { return box->isVisible(); }));
    EXPECT_TRUE(box->text().contains(QString::fromStdString(folder.string())))
        << box->text().toStdString();
    box->hide();

    connectAndSend(form, 2);  // a run, which cannot be written either
    ASSERT_TRUE(waitFor([&] { return form.thermocoupleLine.count() == 2; }));
    form.mainForm.userClose();
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->isVisible());
  }
  // The failure once; then, as the window closes, what the run's end could
  // not write.
  const std::vector<std::string> said = lines(::testing::internal::GetCapturedStderr());
  std::vector<std::string> told;
  for (const std::string& line : said) {
    if (line.rfind("lotrix: run log: ", 0) == 0) told.push_back(line);
  }
  ASSERT_EQ(told.size(), 2u) << ::testing::PrintToString(said);
  EXPECT_EQ(told[0].rfind("lotrix: run log: cannot create the folder " + folder.string(), 0), 0u) << told[0];
  EXPECT_EQ(told[1], "lotrix: run log: 2 records were not written: they could not be written before the run ended");
}

// A Cyrillic folder and a Russian system message reach the box as UTF-8,
// exactly as the stderr line gives them.
TEST_F(RunLogFlow, UnderARussianLocaleTheBoxNamesACyrillicFolderAsStderrDoes) {
  LOTRIX_NEEDS_TEST_LOCALES();
  const testing::ScopedLocale russian("ru_RU.UTF-8");
  { std::ofstream(folder_.path() / "файл") << "x"; }
  const std::filesystem::path folder = folder_.path() / "файл" / "журнал";
  ::testing::internal::CaptureStderr();
  MonitorOptions options;
  options.logDirectory = QString::fromStdString(folder.string());
  MainContainer form(options);
  Delivery::startUp();
  QMessageBox* box = form.failureBox.box();
  ASSERT_TRUE(waitOnGui([&] { return box->isVisible(); }));
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string prefix = "lotrix: run log: cannot create the folder ";
  ASSERT_EQ(said.rfind(prefix, 0), 0u) << said;
  // "<folder>: Это не каталог"
  const std::string reason = said.substr(prefix.size(), said.find('\n') - prefix.size());
  EXPECT_EQ(reason.rfind(folder.string() + ": ", 0), 0u) << reason;
  EXPECT_EQ(box->text(), QString::fromUtf8("Не удалось записать журнал пайки.\n\nНе удалось создать папку ") +
                             QString::fromStdString(reason));
}

// A disk that does not answer holds the writer back while the controller
// goes on: once the queue is full, the loss is told in the window and on
// stderr at once, and when the disk answers again a row marks the gap.
TEST_F(RunLogFlow, RecordsLeftOutOfAFullQueueAreToldAtOnceAndMarkedInTheCsv) {
  constexpr int kQueue = 4096;  // the run log's limit
  TestDisk disk;
  ::testing::internal::CaptureStderr();
  {
    MainContainer form(logInto(folder_.path()));
    Delivery::startUp();
    QMessageBox* box = form.failureBox.box();
    disk.hang();
    connectAndSend(form, 1);
    // The open has closed the box (of no failure yet) on the GUI thread.
    ASSERT_TRUE(waitOnGui([&] { return form.statusLine.connectionText().startsWith(QString::fromUtf8("Подключено")); }));
    disk.waitUntilAWriteHangs();  // the run's first row
    recordsAtOnce(form, kQueue + 6);
    ASSERT_TRUE(waitOnGui([&] { return box->isVisible(); }));
    EXPECT_TRUE(logShows(form, "Журнал: запись отстаёт, пропущено записей: 6", true))
        << form.statusLine.logText().toStdString();
    EXPECT_EQ(box->text(), QString::fromUtf8("Не удалось записать журнал пайки.\n\nЗапись отстаёт от "
                                             "контроллера (диск не отвечает?): записи пропускаются, "
                                             "пропуск будет отмечен строкой файла"));
    const std::string toldAtOnce = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(toldAtOnce).at(0), "lotrix: run log: writing has fallen behind the controller (is the disk "
                                       "responding?): records are being left out, and a row of the CSV will mark the gap");
    ::testing::internal::CaptureStderr();
    disk.answer();
    ASSERT_TRUE(eventually([&] { return rowsWritten() == 1 + kQueue + 1; }, 20s)) << rowsWritten();
    // Marked: no longer red, and the run's count stays in sight.
    EXPECT_TRUE(logShows(form, "Журнал: " + filesWith(folder_.path(), ".csv").at(0).filename().string() +
                                   ", пропущено записей: 6",
                         false))
        << form.statusLine.logText().toStdString();
    recordsAtOnce(form, 2);
    ASSERT_TRUE(eventually([&] { return rowsWritten() == 1 + kQueue + 1 + 2; }, 20s)) << rowsWritten();
    form.mainForm.userClose();
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  const auto csv = filesWith(folder_.path(), ".csv");
  ASSERT_EQ(csv.size(), 1u);
  const std::vector<std::string> rows = csvLines(fileText(csv[0]));
  ASSERT_EQ(rows.size(), 1u + 1 + kQueue + 1 + 2);  // the header, rows, the gap, rows
  const std::string& gap = rows[1 + 1 + kQueue];
  EXPECT_TRUE(gap.ends_with(",,,,,,,,,6")) << gap;
  EXPECT_TRUE(rows[kQueue + 1].ends_with(",on,")) << rows[kQueue + 1];
  EXPECT_TRUE(rows[kQueue + 3].ends_with(",on,")) << rows[kQueue + 3];
  EXPECT_NE(said.find(": 6 records were left out from "), std::string::npos) << said;
}

// The run log's part of the status line, from start-up through a run, a
// disk that refuses rows, the folder deleted mid-run and the run's end: its
// state, and a failure in red until files are written again.
TEST_F(RunLogFlow, TheStatusLineSaysWhatTheRunLogIsDoing) {
  TestDisk disk;
  ::testing::internal::CaptureStderr();
  {
    MainContainer form(logInto(folder_.path()));
    // The writer has most likely told its first state before delivery is
    // on: it is shown at start-up all the same.
    std::this_thread::sleep_for(100ms);
    Delivery::startUp();
    EXPECT_TRUE(logShows(form, "Журнал: ожидание процесса", false)) << form.statusLine.logText().toStdString();

    connectAndSend(form, 2);
    ASSERT_TRUE(waitFor([&] { return rowsWritten() == 2; }));
    const std::filesystem::path csv = filesWith(folder_.path(), ".csv").at(0);
    EXPECT_TRUE(logShows(form, "Журнал: " + csv.filename().string(), false));

    disk.refuse();
    sendMore(1);
    const std::string full = std::make_error_code(std::errc::no_space_on_device).message();
    // The file by its name, so that the reason fits in the line; the box
    // has the whole path, and closes once rows are written again.
    EXPECT_TRUE(logShows(form, "Журнал: не удалось записать " + csv.filename().string() + ": " + full, true))
        << form.statusLine.logText().toStdString();
    QMessageBox* box = form.failureBox.box();
    ASSERT_TRUE(waitOnGui([&] { return box->isVisible(); }));
    EXPECT_TRUE(box->text().contains(QString::fromStdString(csv.string()))) << box->text().toStdString();
    disk.answer();
    sendMore(1);
    EXPECT_TRUE(logShows(form, "Журнал: " + csv.filename().string(), false))
        << form.statusLine.logText().toStdString();
    EXPECT_TRUE(waitOnGui([&] { return !box->isVisible(); })) << "the box still says it cannot write";
    EXPECT_EQ(rowsWritten(), 4u);

    std::filesystem::remove_all(folder_.path());
    sendMore(1);
    ASSERT_TRUE(waitFor([&] { return filesWith(folder_.path(), ".csv").size() == 1; }));
    const std::filesystem::path next = filesWith(folder_.path(), ".csv")[0];
    EXPECT_NE(next.filename().string().find("-continues-"), std::string::npos) << next;
    EXPECT_TRUE(logShows(form, "Журнал: " + next.filename().string(), false))
        << form.statusLine.logText().toStdString();
    ASSERT_TRUE(waitOnGui([&] { return box->isVisible(); }));
    EXPECT_TRUE(box->text().contains(QString::fromUtf8("файл пропал"))) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QString::fromStdString(next.string()))) << box->text().toStdString();

    connectButton(form)->click();  // disconnect: the run ends
    EXPECT_TRUE(logShows(form, "Журнал: ожидание процесса", false)) << form.statusLine.logText().toStdString();
    form.mainForm.userClose();
  }
  (void)::testing::internal::GetCapturedStderr();
}

// The guard's stop through the whole container: the byte on the line, the
// status line in red, the box and stderr, one beep; the run's picture marks
// it and its CSV has only the records' rows; the next run clears the line.
TEST_F(RunLogFlow, TheGuardsStopIsToldEverywhereAndMarkedInThePictureNotInTheCsv) {
  const std::string idle = "WK=0VP=1.2RL=40hG=0SrSR=0WP=3WT=25GSSN=0";
  const QString told = QString::fromUtf8("СТОП отправлен: термопара 210 °C ≥ 200 °C");
  ::testing::internal::CaptureStderr();
  {
    MonitorOptions options = logInto(folder_.path());
    options.stopAbove = 200;
    MainContainer form(options);
    Delivery::startUp();
    PtyPair& line = connectAndSend(form, 2);
    EXPECT_EQ(line.receive(), "S");
    ASSERT_TRUE(waitOnGui([&] { return form.statusLine.alertText() == told; })) << form.statusLine.alertText().toStdString();
    ASSERT_TRUE(waitOnGui([&] { return form.failureBox.box()->isVisible(); }));
    EXPECT_TRUE(form.failureBox.box()->text().startsWith(told)) << form.failureBox.box()->text().toStdString();
    EXPECT_EQ(form.beep.count(), 1);

    // The process stops: three records without "O=" end the run.
    for (int i = 0; i < 3; ++i) line.send(idle.substr(3) + "WK=");
    ASSERT_TRUE(waitFor([&] { return picturesWritten() == 1; }));
    line.send(std::string(kRunning).substr(3) + "WK=");  // the next run
    EXPECT_TRUE(waitOnGui([&] { return form.statusLine.alertText().isEmpty(); }));
    EXPECT_EQ(line.receive(), "");
    form.mainForm.userClose();
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("lotrix: stop sent by --stop-above 200: thermocouple 210 °C >= 200 °C"), std::string::npos)
      << said;
  EXPECT_EQ(rowCounts(), (std::vector<std::size_t>{1, 3}));  // the stopped run: 2 records and the first idle one
  std::vector<QImage> marked;
  for (const auto& png : filesWith(folder_.path(), ".png")) {
    const QImage image(QString::fromStdString(png.string()), "PNG");
    if (testing::hasColor(image, qRgb(255, 0, 0), QRect(0, 80, image.width(), 19))) marked.push_back(image);
  }
  EXPECT_EQ(marked.size(), 1u);
}

TEST_F(RunLogFlow, WithoutALogFolderNothingIsWritten) {
  {
    MainContainer form;
    Delivery::startUp();
    EXPECT_FALSE(form.runLog.logging());
    QCoreApplication::processEvents();
    EXPECT_EQ(form.statusLine.logText(), QString());  // no part of the line for it
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

}  // namespace
}  // namespace lotrix
