// The status line on real widgets: the connection's part, the run log's
// part, and a run-log failure shown in red until it is cleared; what the
// program did by itself, in red between them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <thread>

#include "core/delivery.h"
#include "ui/status_line.h"
#include "widget_test_support.h"

namespace lotrix {
namespace {

using testing::processEventsUntil;

class StatusLineTest : public testing::WidgetTest {
 protected:
  // The colour of the run log's text.
  QColor logColor() const {
    for (QLabel* part : line.widget()->findChildren<QLabel*>()) {
      if (part->text() == line.logText() && !part->isHidden()) return part->palette().color(QPalette::WindowText);
    }
    return {};
  }

  StatusLine line{host.get(), "Нет связи"};
};

TEST_F(StatusLineTest, ShowsTheConnectionAndTheRunLogAndAFailureInRedUntilCleared) {
  showHost();
  EXPECT_EQ(line.widget()->height(), StatusLine::kHeight);
  EXPECT_EQ(line.connectionText(), QString::fromUtf8("Нет связи"));
  EXPECT_EQ(line.logText(), QString()) << "no run log: no part for it";

  // From another thread, as the run log's writer tells it.
  std::thread writer([&] {
    call(line.doConnection, TData("Подключено: COM3"));
    call(line.doLog, TData("Журнал: lotrix-20261226-101500.csv"));
  });
  writer.join();
  ASSERT_TRUE(processEventsUntil([&] { return !line.logText().isEmpty(); }));
  EXPECT_EQ(line.connectionText(), QString::fromUtf8("Подключено: COM3"));
  EXPECT_EQ(line.logText(), QString::fromUtf8("Журнал: lotrix-20261226-101500.csv"));
  const QColor plain = logColor();
  EXPECT_NE(plain, QColor(255, 0, 0));

  call(line.doLogFailure, TData("Не удалось записать /журнал: Нет места на устройстве"));
  call(line.doLog, TData("Журнал: ожидание процесса"));  // the failure stays in front
  EXPECT_TRUE(line.logFailing());
  EXPECT_EQ(line.logText(), QString::fromUtf8("Не удалось записать /журнал: Нет места на устройстве"));
  EXPECT_EQ(logColor(), QColor(255, 0, 0));

  call(line.doLogFailure, TData(""));
  EXPECT_FALSE(line.logFailing());
  EXPECT_EQ(line.logText(), QString::fromUtf8("Журнал: ожидание процесса"));
  EXPECT_EQ(logColor(), plain);
}

TEST_F(StatusLineTest, AnAlertFromTheReadingThreadShowsInRedBesideTheOthersUntilCleared) {
  showHost();
  call(line.doLog, TData("Журнал: ожидание процесса"));
  std::thread reader([&] { call(line.doAlert, TData("СТОП отправлен: термопара 262 °C ≥ 260 °C")); });
  reader.join();
  ASSERT_TRUE(processEventsUntil([&] { return !line.alertText().isEmpty(); }));
  EXPECT_EQ(line.alertText(), QString::fromUtf8("СТОП отправлен: термопара 262 °C ≥ 260 °C"));
  QColor alertColor;
  for (QLabel* part : line.widget()->findChildren<QLabel*>()) {
    if (part->text() == line.alertText()) alertColor = part->palette().color(QPalette::WindowText);
  }
  EXPECT_EQ(alertColor, QColor(255, 0, 0));
  EXPECT_EQ(line.connectionText(), QString::fromUtf8("Нет связи"));
  EXPECT_EQ(line.logText(), QString::fromUtf8("Журнал: ожидание процесса"));

  call(line.doAlert, TData(""));
  EXPECT_EQ(line.alertText(), QString());
}

TEST_F(StatusLineTest, HoldsTheRunsVerdictBetweenTheConnectionAndTheLogInRedWhenOut) {
  showHost();
  const int connectionWidth = line.widget()->findChildren<QLabel*>()[0]->width();
  EXPECT_EQ(line.reviewText(), QString()) << "without a verdict: no part for it";
  call(line.doLog, TData("Журнал: ожидание процесса"));
  call(line.doReview, TData("Процесс 12:31: пик 243 °C — в окне, PWI 71 %"));
  ASSERT_TRUE(processEventsUntil([&] { return !line.reviewText().isEmpty(); }));
  EXPECT_FALSE(line.reviewFailing());
  EXPECT_LT(line.widget()->findChildren<QLabel*>()[0]->width(), connectionWidth);

  call(line.doReviewFailure, TData("Пик 250 °C превышен: 251 °C"));
  EXPECT_TRUE(processEventsUntil([&] { return line.reviewFailing(); }));
  EXPECT_EQ(line.reviewText(), QString::fromUtf8("Пик 250 °C превышен: 251 °C"));
  EXPECT_EQ(line.logText(), QString::fromUtf8("Журнал: ожидание процесса"));

  call(line.doReviewFailure, TData(""));
  call(line.doReview, TData(""));
  EXPECT_TRUE(processEventsUntil([&] { return line.reviewText().isEmpty(); }));
  EXPECT_FALSE(line.reviewFailing());
}

// The red text of a full disk, its file by name, shows whole at the
// window's width, reason and count and all, beside the connection's state:
// when it comes to a line that has its width, and when it came before the
// line had it (a folder that cannot be written is told at start-up).
TEST(StatusLineWidth, ARunLogFailureShowsWholeAtTheWindowsWidth) {
  const QString failing = QString::fromUtf8(
      "Журнал: не удалось записать lotrix-20261226-091726.csv: Нет места на устройстве; пропущено записей: 12345");
  for (const bool sizedFirst : {true, false}) {
    Delivery::reset();
    Delivery::startUp();
    QWidget window;
    StatusLine line(&window, "Нет связи");
    const auto size = [&] {
      window.resize(904, 532);
      line.widget()->setGeometry(0, 512, 904, StatusLine::kHeight);
      window.show();
    };
    if (sizedFirst) size();
    call(line.doConnection, TData("Подключено: COM3 — нет данных 15 с"));
    call(line.doLog, TData("Журнал: lotrix-20261226-091726.csv"));
    call(line.doLogFailure, TData(failing.toStdString()));
    ASSERT_TRUE(processEventsUntil([&] { return line.logText() == failing; }));
    if (!sizedFirst) size();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();  // the layout
    for (QLabel* part : line.widget()->findChildren<QLabel*>()) {
      EXPECT_LE(part->fontMetrics().horizontalAdvance(part->text()), part->contentsRect().width())
          << part->text().toStdString() << (sizedFirst ? ", sized first" : ", sized after");
      EXPECT_LE(part->geometry().right(), line.widget()->width()) << part->text().toStdString();
    }
  }
  Delivery::reset();
}

}  // namespace
}  // namespace lotrix
