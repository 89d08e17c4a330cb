// THILED: state, repaints and colours; THIHintManager: the hint text, when it
// shows and how it looks.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <chrono>

#include "core/cp1251.h"
#include "ui/button.h"
#include "ui/colors.h"
#include "ui/combo_box.h"
#include "ui/fonts.h"
#include "ui/hint_manager.h"
#include "ui/led.h"
#include "widget_test_support.h"

namespace lotrix {
namespace {

using testing::imageOf;
using testing::PaintCounter;
using testing::processEventsUntil;
using testing::WidgetTest;

// Twenty pixels square, so the bevel test reads its edges at 0 and 19; a change of size here must
// be carried over there. The white highlight is the colour that test counts as glint.
const LedSettings kConnectionLamp{.bounds = {.left = 310, .top = 35, .width = 20, .height = 20},
                                  .shape = LedShape::square, .onColor = rgbColor(0, 255, 0),
                                  .offColor = rgbColor(0, 128, 0),
                                  .highlightColor = rgbColor(255, 255, 255)};
const LedSettings kProcessLamp{.bounds = {.left = 4, .top = 345, .width = 375, .height = 65},
                               .shape = LedShape::rectangle, .onColor = rgbColor(255, 0, 0),
                               .offColor = rgbColor(128, 0, 0)};

using Lamp = WidgetTest;

TEST_F(Lamp, StartsOffAndFollowsItsInputs) {
  THILED lamp(host.get(), kConnectionLamp);
  EXPECT_EQ(lamp.widget()->parentWidget(), host.get());
  EXPECT_EQ(lamp.widget()->geometry(), QRect(310, 35, 20, 20));
  EXPECT_FALSE(lamp.isOn());
  struct Step {
    const Input* input;
    bool on;
  };
  // Each step starts from the state the one before it left, so the order matters: the second
  // toggle turns the lamp off only because doOn left it lit. The list covers repeated on and off
  // as well as changes both ways.
  const Step steps[] = {{&lamp.doOff, false},   {&lamp.doToggle, true}, {&lamp.doOn, true},
                        {&lamp.doToggle, false}, {&lamp.doOn, true},    {&lamp.doOff, false},
                        {&lamp.doOff, false}};
  for (const Step& s : steps) {
    // Every input gets the same value 1, doOff included, so the state can only come from which
    // input was called.
    call(*s.input, TData(1));
    EXPECT_EQ(lamp.isOn(), s.on);
  }
}

// Paints of the lamp up to the moment a sibling that asked for a repaint
// afterwards has been painted: a pending repaint of the lamp would have been
// made by then.
int paintsAfter(THILED& lamp, QWidget* sibling, const Input& action) {
  // Both counters are new for each call, so the count returned belongs to this action alone. They
  // must be in place before the action, or a paint it causes at once would be missed.
  PaintCounter lampPaints(lamp.widget());
  PaintCounter siblingPaints(sibling);
  call(action);
  sibling->update();
  EXPECT_TRUE(processEventsUntil([&] { return siblingPaints.count > 0; }));
  return lampPaints.count;
}

TEST_F(Lamp, RepaintsOnAChangeOnly) {
  THILED lamp(host.get(), kProcessLamp);
  QWidget sibling(host.get());
  // Clear of the lamp, which ends at x 378 and starts at y 345: if the two overlapped, the
  // sibling's repaint would paint the lamp too and spoil the zero counts.
  sibling.setGeometry(500, 0, 10, 10);
  showHost();

  // The lamp is off at first, so this changes nothing. After the seven calls its state is off, on,
  // on, off, off, on, off; paints are expected for the four calls that change it and none for the
  // other three.
  EXPECT_EQ(paintsAfter(lamp, &sibling, lamp.doOff), 0);
  EXPECT_GT(paintsAfter(lamp, &sibling, lamp.doOn), 0);
  EXPECT_EQ(paintsAfter(lamp, &sibling, lamp.doOn), 0);
  EXPECT_GT(paintsAfter(lamp, &sibling, lamp.doToggle), 0);
  EXPECT_EQ(paintsAfter(lamp, &sibling, lamp.doOff), 0);
  EXPECT_GT(paintsAfter(lamp, &sibling, lamp.doToggle), 0);
  EXPECT_GT(paintsAfter(lamp, &sibling, lamp.doOff), 0);
}

TEST_F(Lamp, ASquareLampIsBevelledAndGlintsWhileOn) {
  THILED lamp(host.get(), kConnectionLamp);
  const QColor grey(128, 128, 128);
  const QColor white(255, 255, 255);
  const QColor off(0, 128, 0);
  const QColor on(0, 255, 0);

  const QImage dark = imageOf(lamp.widget());
  call(lamp.doOn);
  const QImage lit = imageOf(lamp.widget());
  for (const QImage* image : {&dark, &lit}) {
    // Runs from 1 to 18 and leaves out the four corner pixels, where two edges meet.
    for (int i = 1; i < 19; ++i) {
      EXPECT_EQ(image->pixelColor(i, 0), grey) << "top " << i;
      EXPECT_EQ(image->pixelColor(0, i), grey) << "left " << i;
      EXPECT_EQ(image->pixelColor(i, 19), white) << "bottom " << i;
      EXPECT_EQ(image->pixelColor(19, i), white) << "right " << i;
    }
  }
  EXPECT_EQ(dark.pixelColor(10, 10), off);
  EXPECT_EQ(dark.pixelColor(16, 16), off);
  EXPECT_EQ(lit.pixelColor(10, 10), on);
  EXPECT_EQ(lit.pixelColor(16, 16), on);

  // The glint: white pixels near the top-left corner while on, none while off.
  int glint = 0;
  for (int y = 1; y < 10; ++y) {
    for (int x = 1; x < 10; ++x) {
      // How many pixels glint and in what shape is left open; one white pixel in this 9 by 9 area
      // is enough.
      if (lit.pixelColor(x, y) == white) ++glint;
      EXPECT_EQ(dark.pixelColor(x, y), off) << x << "," << y;
    }
  }
  EXPECT_GT(glint, 0);
  for (int y = 10; y < 19; ++y) {
    for (int x = 10; x < 19; ++x) EXPECT_EQ(lit.pixelColor(x, y), on) << x << "," << y;
  }
}

TEST_F(Lamp, ARectangularLampIsOnePlainFill) {
  THILED lamp(host.get(), kProcessLamp);
  for (bool on : {false, true}) {
    if (on) call(lamp.doOn);
    const QImage image = imageOf(lamp.widget());
    const QColor fill = on ? QColor(255, 0, 0) : QColor(128, 0, 0);
    ASSERT_EQ(image.size(), QSize(375, 65));
    int wrong = 0;
    for (int y = 0; y < 65; ++y) {
      // Adds 1 for each pixel that differs, so a wrong fill gives one failure with a count rather
      // than up to 24375 of them.
      for (int x = 0; x < 375; ++x) wrong += image.pixelColor(x, y) != fill;
    }
    EXPECT_EQ(wrong, 0) << (on ? "lit" : "dark");
  }
}

class Hint : public WidgetTest {
 protected:
  // Hides the hint while the host and Delivery are still there; the base class then destroys the
  // one and resets the other.
  void TearDown() override {
    // No hint of one test may stand over the next.
    QWidget* shown = THIHintManager::shownHint();
    if (shown) shown->hide();
    WidgetTest::TearDown();
  }
};

TEST_F(Hint, ShowsTheHintOnceTheMouseRestsThenHidesIt) {
  THIHintManager hints;
  // The button is disabled, and its hint has to appear all the same.
  THIButton stop(host.get(), {.bounds = {.left = 10, .top = 10, .width = 200, .height = 50},
                              .caption = "СТОП"_cp, .enabled = false,
                              .hint = "Выключение процесса пайки"_cp});
  showHost();
  EXPECT_EQ(THIHintManager::shownHint(), nullptr);

  // Taken before the mouse moves, so the measured time includes the whole rest. Both delays below
  // are counted from here.
  const auto start = std::chrono::steady_clock::now();
  QTest::mouseMove(stop.widget(), QPoint(50, 20));
  ASSERT_TRUE(processEventsUntil([] { return THIHintManager::shownHint() != nullptr; }));
  const auto shownAfter = std::chrono::steady_clock::now() - start;
  EXPECT_GE(shownAfter, std::chrono::milliseconds(THIHintManager::kInitialDelayMs - 50));
  EXPECT_FALSE(QToolTip::isVisible()) << "Qt's own tooltip stays away";

  auto* tip = qobject_cast<QLabel*>(THIHintManager::shownHint());
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->text(), QString::fromUtf8("Выключение процесса пайки"));
  EXPECT_EQ(tip->font().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(tip->font().pixelSize(), fontPixelHeight(8, screenDpiY()));
  EXPECT_FALSE(tip->font().bold());
  EXPECT_EQ(tip->margin(), 0);
  EXPECT_EQ(tip->palette().color(QPalette::Window),
            toQColor(kColorInfoBackground, QApplication::palette()));
  EXPECT_EQ(tip->palette().color(QPalette::WindowText),
            toQColor(kColorInfoText, QApplication::palette()));
  EXPECT_TRUE(tip->windowFlags().testFlag(Qt::ToolTip));
  EXPECT_EQ(QToolTip::font().family(), QStringLiteral("Tahoma"));
  // One line, as wide as the text needs.
  const QFontMetrics metrics(tip->font());
  // The margin was found to be 0 above, so the width is the text's advance plus the frame on both
  // sides, give or take 2 pixels.
  EXPECT_NEAR(tip->width(), metrics.horizontalAdvance(tip->text()) + 2 * tip->frameWidth(), 2);

  ASSERT_TRUE(processEventsUntil([] { return THIHintManager::shownHint() == nullptr; }));
  const auto hiddenAfter = std::chrono::steady_clock::now() - start;
  // The start lies before the hint appeared, so both delays add up here, less 100 ms of slack.
  EXPECT_GE(hiddenAfter, std::chrono::milliseconds(THIHintManager::kInitialDelayMs +
                                                   THIHintManager::kAutoPopDelayMs - 100));
}

TEST_F(Hint, TheComboBoxHintServesItsEditPartAndGoesWhenTheMouseLeaves) {
  THIComboBox port(host.get(), {.bounds = {.left = 25, .top = 34, .width = 170, .height = 21},
                                .hint = "Порт подключения"_cp});
  showHost();
  QLineEdit* edit = port.widget()->lineEdit();
  // The mouse goes to the inner line edit, not to the combo box itself, yet the combo box's hint
  // text is expected.
  QTest::mouseMove(edit, QPoint(10, 5));
  ASSERT_TRUE(processEventsUntil([] { return THIHintManager::shownHint() != nullptr; }));
  EXPECT_EQ(qobject_cast<QLabel*>(THIHintManager::shownHint())->text(),
            QString::fromUtf8("Порт подключения"));

  QTest::mouseMove(host.get(), QPoint(600, 400));
  ASSERT_TRUE(processEventsUntil([] { return THIHintManager::shownHint() == nullptr; }));
}

TEST_F(Hint, APressHidesTheHintUntilTheMouseComesBack) {
  THIButton button(host.get(), {.bounds = {.left = 10, .top = 10, .width = 200, .height = 50},
                                .caption = "x", .hint = "Выключение процесса пайки"_cp});
  showHost();
  QTest::mouseMove(button.widget(), QPoint(50, 20));
  ASSERT_TRUE(processEventsUntil([] { return THIHintManager::shownHint() != nullptr; }));
  QTest::mouseClick(button.widget(), Qt::LeftButton, {}, QPoint(50, 20));
  // Checked right after the click with no wait, so the press itself has to hide the hint.
  EXPECT_EQ(THIHintManager::shownHint(), nullptr);
  // Resting on the control again brings nothing ...
  QTest::mouseMove(button.widget(), QPoint(60, 20));
  // Here the wait is meant to run out: no hint within three times the initial delay is taken as no
  // hint at all. The test therefore lasts at least that long.
  EXPECT_FALSE(processEventsUntil([] { return THIHintManager::shownHint() != nullptr; },
                                  std::chrono::milliseconds(3 * THIHintManager::kInitialDelayMs)));
  // ... until the mouse has left and come back.
  QTest::mouseMove(host.get(), QPoint(600, 400));
  QTest::mouseMove(button.widget(), QPoint(50, 20));
  EXPECT_TRUE(processEventsUntil([] { return THIHintManager::shownHint() != nullptr; }));
}

TEST_F(Hint, AnEmptyHintRemovesIt) {
  QPushButton button(host.get());
  THIHintManager::setHint(&button, "Порт"_cp);
  // The text is kept as the widget's Qt tooltip, turned from Windows-1251 into Unicode on the way.
  EXPECT_EQ(button.toolTip(), QString::fromUtf8("Порт"));
  THIHintManager::setHint(&button, "");
  EXPECT_TRUE(button.toolTip().isEmpty());
}

}  // namespace
}  // namespace lotrix
