// The failure box on real widgets: the stderr line at once, one non-modal
// warning box over the window, replaced by a newer report, closed by a
// dismissal.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "ui/failure_box.h"
#include "widget_test_support.h"

namespace lotrix {
namespace {

using testing::processEventsUntil;

// The first line written to stderr while `body` runs (Qt's platform plugin
// may add notes of its own after it).
template <class Body>
std::string firstStderrLine(Body body) {
  ::testing::internal::CaptureStderr();
  body();
  const std::string text = ::testing::internal::GetCapturedStderr();
  return text.substr(0, text.find('\n'));
}

class FailureBoxTest : public testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    showHost();
    box = std::make_unique<FailureBox>(host.get());
  }
  void TearDown() override {
    box.reset();
    WidgetTest::TearDown();
  }

  int shownBoxes() const {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<QMessageBox*>(w) && w->isVisible();
    return n;
  }

  std::unique_ptr<FailureBox> box;
  const FailureReport hangUp{3, "COM7 (/dev/ttyUSB0): the serial line hung up (was the adapter unplugged?)",
                             "Связь с контроллером потеряна.",
                             "COM7 (/dev/ttyUSB0): линия связи оборвалась (адаптер отключён?)"};
  const FailureReport openFailed{4, "cannot open the serial port: COM0 is not a valid port number",
                                 "Не удалось открыть порт контроллера.", "COM0 — не номер порта"};
};

// stderr gets the English line, the box the Russian headline and detail.
TEST_F(FailureBoxTest, WritesTheLineAtOnceAndShowsOneNonModalBoxInRussian) {
  EXPECT_EQ(firstStderrLine([&] { call(box->doReport, hangUp.toData()); }), "lotrix: " + hangUp.line);

  ASSERT_TRUE(processEventsUntil([&] { return box->box()->isVisible(); }));
  QMessageBox* shown = box->box();
  EXPECT_EQ(shown->text(), QString::fromUtf8("Связь с контроллером потеряна.\n\n"
                                             "COM7 (/dev/ttyUSB0): линия связи оборвалась (адаптер отключён?)"));
  EXPECT_EQ(shown->icon(), QMessageBox::Warning);
  EXPECT_EQ(shown->windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(shown->parentWidget(), host.get());
  EXPECT_TRUE(host->isEnabled());

  // A newer failure replaces the text; there is still one box.
  EXPECT_EQ(firstStderrLine([&] { call(box->doReport, openFailed.toData()); }), "lotrix: " + openFailed.line);
  ASSERT_TRUE(processEventsUntil([&] { return shown->text().contains("COM0"); }));
  EXPECT_EQ(shownBoxes(), 1);
  EXPECT_EQ(box->box(), shown);
}

TEST_F(FailureBoxTest, ADismissalClosesTheBoxAndTheNextReportShowsItAgain) {
  call(box->doDismiss);  // nothing shown: nothing happens
  QCoreApplication::processEvents();
  EXPECT_FALSE(box->box()->isVisible());

  EXPECT_EQ(firstStderrLine([&] {
              call(box->doReport, TData("not a report"));
              call(box->doReport, hangUp.toData());
            }),
            "lotrix: " + hangUp.line);
  ASSERT_TRUE(processEventsUntil([&] { return box->box()->isVisible(); }));
  call(box->doDismiss);
  ASSERT_TRUE(processEventsUntil([&] { return !box->box()->isVisible(); }));
  EXPECT_EQ(shownBoxes(), 0);

  firstStderrLine([&] { box->report(openFailed); });
  ASSERT_TRUE(processEventsUntil([&] { return box->box()->isVisible(); }));
  EXPECT_TRUE(box->box()->text().contains("COM0"));
}

TEST_F(FailureBoxTest, ClosingTheWindowEndsTheEventLoopWhileTheBoxIsShown) {
  firstStderrLine([&] { box->report(hangUp); });
  ASSERT_TRUE(processEventsUntil([&] { return box->box()->isVisible(); }));
  QTimer::singleShot(0, host.get(), [this] { host->close(); });
  QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });  // a loop kept running by the box
  EXPECT_EQ(QApplication::exec(), 0);
}

}  // namespace
}  // namespace lotrix
