// The summary box on real widgets: a row per figure, those out of the
// window in red, closed by Esc or by an empty text.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTest>

#include "ui/review_box.h"
#include "widget_test_support.h"

namespace lotrix {
namespace {

using testing::processEventsUntil;

using ReviewBoxTest = testing::WidgetTest;

TEST_F(ReviewBoxTest, ListsTheFiguresWithThoseOutInRedAndClosesByEscOrTheNextRun) {
  showHost();
  ReviewBox box(host.get());
  // Each line is a row and tabs part its cells; the last line has no tab and stands alone. The
  // third row's two empty cells still count, which makes 3 × 4 + 1 = 13 labels.
  const std::string text =
      "Пик\t256 °C\t235…250 °C\tвне окна\n"
      "Время до пика\t200 с\t≤ 480 с\tв окне\n"
      "Тепло выше ликвидуса\t780 °C·с\t\t\n"
      "Процесс 12:31: пик 256 °C, выше 217 °C 40 с — вне окна (пик), PWI 180 %";
  // The same text is shown twice: if the old cells stayed, there would be 26.
  for (int shown = 0; shown < 2; ++shown) {
    call(box.doShow, TData(text));
    ASSERT_TRUE(processEventsUntil([&] { return box.box()->isVisible(); }));
  }
  QDialog* dialog = box.box();
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Итоги процесса"));
  EXPECT_FALSE(dialog->isModal());
  const QList<QLabel*> cells = dialog->findChildren<QLabel*>();
  ASSERT_EQ(cells.size(), 13) << "a second text replaces the first";
  auto cell = [&](const char* caption) -> QLabel* {
    for (QLabel* label : cells) {
      if (label->text() == QString::fromUtf8(caption)) return label;
    }
    return nullptr;
  };
  // Stops before a missing cell, returned as a null pointer, is dereferenced below.
  ASSERT_TRUE(cell("Пик") && cell("Время до пика"));
  EXPECT_TRUE(cell("Пик")->styleSheet().contains("red"));
  EXPECT_FALSE(cell("Время до пика")->styleSheet().contains("red"));

  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  // The dialog pointer taken before Esc is used again here, so Esc may only hide the dialog, not
  // delete it.
  call(box.doShow, TData(text));
  ASSERT_TRUE(processEventsUntil([&] { return dialog->isVisible(); }));
  call(box.doShow, TData(""));
  EXPECT_TRUE(processEventsUntil([&] { return !dialog->isVisible(); }));
}

}  // namespace
}  // namespace lotrix
