// THIButton and THIComboBox: settings, inputs, and what user actions fire.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/cp1251.h"
#include "ui/text.h"
#include "elements/probes.h"
#include "ui/button.h"
#include "ui/colors.h"
#include "ui/combo_box.h"
#include "ui/fonts.h"
#include "ui/led.h"
#include "widget_test_support.h"

namespace lotrix {
namespace {

using testing::readFrom;
using testing::Sink;
using testing::WidgetTest;

// The settings most button tests start from. The button is created disabled, so a test that wants
// presses has to enable it first, in the settings, through doEnabled or on the widget itself. The
// data value "S" is what a click is expected to deliver.
ButtonSettings stopButton() {
  return {.bounds = {.left = 10, .top = 352, .width = 363, .height = 50}, .caption = "СТОП"_cp,
          .font = {.face = "Arial"_cp, .points = 10, .bold = true},
          .fontColor = rgbColor(255, 0, 0), .enabled = false, .data = TData("S"),
          .hint = "Выключение процесса пайки"_cp};
}

using Button = WidgetTest;

TEST_F(Button, TakesItsPlaceCaptionFontAndColour) {
  THIButton stop(host.get(), stopButton());
  QPushButton* button = stop.widget();
  EXPECT_EQ(button->parentWidget(), host.get());
  EXPECT_EQ(button->geometry(), QRect(10, 352, 363, 50));
  EXPECT_EQ(button->text(), QString::fromUtf8("СТОП"));
  EXPECT_EQ(button->font().family(), QStringLiteral("Arial"));
  // The expected height is computed from the 10 points and the screen's own resolution, so the
  // check does not depend on the display the test runs on.
  EXPECT_EQ(button->font().pixelSize(), fontPixelHeight(10, screenDpiY()));
  EXPECT_TRUE(button->font().bold());
  EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));
  EXPECT_FALSE(button->isEnabled());
  // In a Qt dialog a default or auto-default button can be pressed by Enter without being clicked
  // or chosen by the user; this button must be neither.
  EXPECT_FALSE(button->isDefault());
  EXPECT_FALSE(button->autoDefault());
  EXPECT_EQ(button->toolTip(), QString::fromUtf8("Выключение процесса пайки"));
}

TEST_F(Button, AClickFiresTheDataValueOnlyWhileEnabled) {
  THIButton stop(host.get(), stopButton());
  Sink clicks;
  connect(stop.onClick, clicks.doTake);
  showHost();

  QTest::mouseClick(stop.widget(), Qt::LeftButton);
  EXPECT_TRUE(clicks.values.empty()) << "created disabled";

  struct Step {
    TData enable;
    bool enabled;
  };
  // Only the integer 0 disables. The string "0", an empty value and the real number 0.0 all
  // enable. A TData(0) step before 7, "0" and the empty value puts the button back to disabled, so
  // each of them has to do the enabling itself; 0.0 follows an enabled state and shows that a real
  // zero leaves it enabled.
  const Step steps[] = {{TData(1), true},   {TData(0), false},   {TData(7), true},
                        {TData(0), false},  {TData("0"), true},  {TData(0), false},
                        {TData(), true},    {TData(0.0), true}};
  // Grows with the enabled steps only: 1, 1, 2, 2, 3, 3, 4, 5. Comparing after every step shows at
  // once which value let a click through or held one back.
  std::size_t expected = 0;
  for (const Step& s : steps) {
    call(stop.doEnabled, TData(s.enable));
    EXPECT_EQ(stop.widget()->isEnabled(), s.enabled) << s.enable.toStr();
    QTest::mouseClick(stop.widget(), Qt::LeftButton);
    if (s.enabled) ++expected;
    ASSERT_EQ(clicks.values.size(), expected) << s.enable.toStr();
  }
  // The clicks carry the button's own data value, whatever was last sent to doEnabled.
  for (const TData& click : clicks.values) {
    EXPECT_EQ(click.kind(), kStr);
    EXPECT_EQ(click.sdata, "S");
  }
}

TEST_F(Button, WithTheFocusEnterAndTheSpaceBarPressItOncePerPress) {
  ButtonSettings settings = stopButton();
  settings.enabled = true;
  THIButton stop(host.get(), settings);
  Sink clicks;
  connect(stop.onClick, clicks.doTake);
  showHost();
  stop.widget()->setFocus();

  // Qt has separate key codes for the main Enter key and the one on the keypad, so both are tried
  // besides the space bar: three presses, three clicks.
  QTest::keyClick(stop.widget(), Qt::Key_Return);
  QTest::keyClick(stop.widget(), Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(stop.widget(), Qt::Key_Space);
  EXPECT_EQ(clicks.values.size(), 3u);
  // Held down: the repeats press nothing more.
  QTest::keyPress(stop.widget(), Qt::Key_Return);
  // The last argument marks the event as an auto-repeat, as the system sends them while a key is
  // held. The count may go from 3 to 4 for the whole hold, release included.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(stop.widget(), &repeat);
  QTest::keyRelease(stop.widget(), Qt::Key_Return);
  EXPECT_EQ(clicks.values.size(), 4u);
  // Ctrl+Enter is not a press.
  QTest::keyClick(stop.widget(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(clicks.values.size(), 4u);

  // The widget is disabled directly here, without doEnabled, and the key is still sent straight to
  // it: the count has to stay at 4.
  stop.widget()->setEnabled(false);
  QTest::keyClick(stop.widget(), Qt::Key_Return);
  EXPECT_EQ(clicks.values.size(), 4u);
}

// STOP disables itself once the controller has stopped: a second Space
// pressed to be sure must not press the next button in the tab order.
TEST_F(Button, ButtonDisabledWithTheFocusLeavesTheFocusWithTheWindow) {
  ButtonSettings settings = stopButton();
  settings.enabled = true;
  THIButton stop(host.get(), settings);
  THIButton next(host.get(), {.bounds = {.left = 10, .top = 10, .width = 100, .height = 23}, .caption = "Отключить"_cp});
  Sink clicks;
  connect(next.onClick, clicks.doTake);
  // When a focused widget is disabled, Qt by itself moves the focus to the next one in the tab
  // order. Putting `next` exactly there makes it the button that would wrongly receive the
  // following key.
  QWidget::setTabOrder(stop.widget(), next.widget());
  showHost();
  stop.widget()->setFocus(Qt::TabFocusReason);
  // focusWidget() of the window tells which child holds the focus within it, even if the window is
  // not the active one. Without this check the test could pass because `stop` never had the focus.
  ASSERT_EQ(host->focusWidget(), stop.widget());

  call(stop.doEnabled, TData(0));
  EXPECT_FALSE(stop.widget()->isEnabled());
  EXPECT_NE(host->focusWidget(), next.widget());
  // The keys go to the window itself, where they arrive when no control has the focus. Both keys
  // that can press a button are tried.
  QTest::keyClick(host.get(), Qt::Key_Space);
  QTest::keyClick(host.get(), Qt::Key_Return);
  EXPECT_TRUE(clicks.values.empty());
  // The tab order is as it was: Tab goes on to a control again.
  call(stop.doEnabled, TData(1));
  stop.widget()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(stop.widget(), Qt::Key_Tab);
  EXPECT_EQ(host->focusWidget(), next.widget());
}

// The dotted focus rectangle inside the frame: a focused button looks
// different from the same button without the focus, whether the focus came
// by Tab or by a click.
TEST_F(Button, TheFocusRectangleShowsOnEveryFocusedButton) {
  ButtonSettings red = stopButton();
  red.enabled = true;
  red.bounds.top = 100;
  THIButton plain(host.get(), {.bounds = {.left = 10, .top = 10, .width = 115, .height = 23},
                               .caption = "Подключить"_cp,
                               .font = {.face = "MS Sans Serif"_cp, .points = 8}});
  THIButton stop(host.get(), red);
  showHost();
  // hasFocus() holds only inside the active window, so the ASSERT below depends on this call.
  host->activateWindow();
  for (QPushButton* button : {plain.widget(), stop.widget()}) {
    SCOPED_TRACE(button->text().toStdString());
    // Each button gets its own reference picture, taken without the focus. Events are processed
    // before each picture so that pending focus changes have reached the button.
    button->clearFocus();
    QCoreApplication::processEvents();
    const QImage unfocused = testing::imageOf(button);
    // The two ways are tested apart because a style may show the focus only when it came from the
    // keyboard.
    button->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(button->hasFocus());
    QCoreApplication::processEvents();
    EXPECT_NE(testing::imageOf(button), unfocused) << "by a click";
    button->clearFocus();
    button->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_NE(testing::imageOf(button), unfocused) << "by Tab";
  }
}

// The button tells Qt that it paints all its pixels, so that a lamp under it
// is not repainted with it, nor it with the lamp. That must stay true in
// every state: nothing of what lies under it may show through.
TEST_F(Button, ItsFacePaintsEveryPixelInEveryState) {
  ButtonSettings settings = stopButton();
  settings.enabled = true;
  THIButton stop(host.get(), settings);
  THIButton small(host.get(), {.bounds = {.left = 10, .top = 10, .width = 115, .height = 23},
                               .caption = "Подключить"_cp,
                               .font = {.face = "MS Sans Serif"_cp, .points = 8}});
  showHost();
  host->activateWindow();
  // A fully opaque colour that the button is not expected to use itself: a pixel that still has
  // exactly this value was not painted.
  const QColor underneath(1, 254, 3);
  for (QPushButton* button : {stop.widget(), small.widget()}) {
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_TRUE(button->testAttribute(Qt::WA_OpaquePaintEvent));
    const auto faceCovers = [&](const char* state) {
      QImage face(button->size(), QImage::Format_ARGB32_Premultiplied);
      face.fill(underneath);
      // DrawWindowBackground is left out of the flags on purpose. With it Qt would fill the
      // background first and hide any gap the button's own painting leaves.
      button->render(&face, QPoint(), QRegion(), QWidget::DrawChildren);
      for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
          if (face.pixelColor(x, y) == underneath) {
            ADD_FAILURE() << state << ": (" << x << ", " << y << ") shows through";
            // One report per state is enough; the larger button alone has 363 x 50 = 18150 pixels.
            return;
          }
        }
      }
    };
    faceCovers("enabled");
    button->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    faceCovers("focused");
    // setDown shows the pressed face without a mouse press and without firing a click.
    button->setDown(true);
    faceCovers("pressed");
    button->setDown(false);
    button->clearFocus();
    button->setEnabled(false);
    faceCovers("disabled");
  }
}

// The button keeps the faces it has painted; what it shows must stay what
// the style paints for a plain push button of the same settings, to the
// pixel, in every state and again after its states come back.
TEST_F(Button, AKeptFaceIsWhatTheStylePaints) {
  ButtonSettings settings = stopButton();
  settings.enabled = true;
  THIButton stop(host.get(), settings);
  QPushButton plain(host.get());
  QPushButton* kept = stop.widget();
  // Text, font and palette are copied from the button under test, so a difference between the
  // pictures can only come from the painting.
  plain.setText(kept->text());
  plain.setFont(kept->font());
  plain.setPalette(kept->palette());
  // Same size, 200 pixels higher: the plain button covers y 152 to 202 and the kept one 352 to
  // 402, so neither hides the other.
  plain.setGeometry(kept->geometry().translated(0, -200));
  plain.setAutoDefault(false);
  showHost();
  host->activateWindow();
  // The kept button is opaque, the plain one not: their grabs differ in
  // format only.
  const auto face = [](QWidget* button) {
    return testing::imageOf(button).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  const auto same = [&](const char* state) { EXPECT_TRUE(face(kept) == face(&plain)) << state; };
  // The first round makes the button paint each face, the second returns to the same states, where
  // a face kept wrongly or under the wrong state would show.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "painted" : "kept");
    host->setFocus();  // neither button has it
    QCoreApplication::processEvents();
    kept->setEnabled(true);
    plain.setEnabled(true);
    same("enabled");
    kept->setEnabled(false);
    plain.setEnabled(false);
    same("disabled");
    kept->setEnabled(true);
    plain.setEnabled(true);
    kept->setDown(true);
    plain.setDown(true);
    same("pressed");
    kept->setDown(false);
    plain.setDown(false);
    kept->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // Only one widget can have the focus, so the kept button's picture is stored before the focus
    // moves on to the plain one.
    const QImage focusedKept = face(kept);
    plain.setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(focusedKept == face(&plain)) << "focused";
  }
  // A new caption is a new face.
  host->setFocus();
  // Only the letter case changes, with size, font and state as before, so a face looked up without
  // regard to the caption would be found out here.
  call(stop.doCaption, TData("Стоп"_cp));
  plain.setText(kept->text());
  same("new caption");
}

// A button over a lamp: the lamp's change repaints the lamp only, the
// button's change the button only.
TEST_F(Button, ALampUnderTheButtonAndTheButtonRepaintApart) {
  // The lamp spans x 4 to 379 and y 345 to 410, the button x 10 to 373 and y 352 to 402, so the
  // button lies wholly inside it. The lamp is created first, because later siblings are stacked
  // above earlier ones.
  THILED lamp(host.get(), {.bounds = {.left = 4, .top = 345, .width = 375, .height = 65},
                           .shape = LedShape::rectangle});
  THIButton stop(host.get(), stopButton());
  showHost();
  testing::PaintCounter lampPaints(lamp.widget()), buttonPaints(stop.widget());
  call(lamp.doOn);
  // Waiting for the lamp's own paint comes first: a button count of zero means nothing until the
  // repaint has really taken place.
  ASSERT_TRUE(testing::processEventsUntil([&] { return lampPaints.count > 0; }));
  EXPECT_EQ(buttonPaints.count, 0);
  lampPaints.count = 0;
  call(stop.doEnabled, TData(1));
  ASSERT_TRUE(testing::processEventsUntil([&] { return buttonPaints.count > 0; }));
  EXPECT_EQ(lampPaints.count, 0);
}

TEST_F(Button, AWindowKeyPressesTheEnabledButtonFromAnywhereInTheWindow) {
  ButtonSettings settings = stopButton();
  settings.windowKey = Qt::Key_Escape;
  THIButton stop(host.get(), settings);
  THIButton other(host.get(), {.bounds = {.left = 0, .top = 0, .width = 75, .height = 25}});
  Sink clicks;
  connect(stop.onClick, clicks.doTake);
  showHost();
  host->activateWindow();
  other.widget()->setFocus();

  // The key goes to the other button, which has the focus, and still has to reach `stop`. While
  // `stop` is disabled, the key must fire nothing.
  QTest::keyClick(other.widget(), Qt::Key_Escape);
  EXPECT_TRUE(clicks.values.empty()) << "disabled";
  stop.widget()->setEnabled(true);
  QTest::keyClick(other.widget(), Qt::Key_Escape);
  EXPECT_EQ(clicks.values.size(), 1u);
  // The same key sent to the window itself, as when no control has the focus, counts as a second
  // press.
  QTest::keyClick(host.get(), Qt::Key_Escape);
  EXPECT_EQ(clicks.values.size(), 2u);
}

// Escape, then Space or Enter to be sure: the key that pressed STOP takes
// the focus off the button that had it, so the next key presses nothing.
TEST_F(Button, AfterTheWindowKeyASpaceOrEnterPressesNoButton) {
  showHost();
  host->activateWindow();
  // The window stays open for all three keys, while the buttons and sinks are made anew, so each
  // key starts from counts of zero.
  for (const Qt::Key next : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
    ButtonSettings settings = stopButton();
    settings.windowKey = Qt::Key_Escape;
    THIButton stop(host.get(), settings);
    THIButton other(host.get(), {.bounds = {.left = 0, .top = 0, .width = 75, .height = 25}});
    Sink stops, others;
    connect(stop.onClick, stops.doTake);
    connect(other.onClick, others.doTake);
    stop.widget()->setEnabled(true);
    other.widget()->setFocus();

    QTest::keyClick(other.widget(), Qt::Key_Escape);
    ASSERT_EQ(stops.values.size(), 1u);
    // This may be null when nothing has the focus; the cast then gives null as well and the check
    // passes. The next key goes to whatever has the focus, or else to the window, as a real key
    // press would.
    QWidget* focused = QApplication::focusWidget();
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(focused)) << "the focus stayed on a button";
    QTest::keyClick(focused ? focused : host.get(), next);
    EXPECT_EQ(others.values.size(), 0u) << "key " << next;
    EXPECT_EQ(stops.values.size(), 1u) << "key " << next;
  }
}

TEST_F(Button, WithoutADataValueAClickFiresNothingAndTheCaptionFollowsItsInput) {
  THIButton connectButton(host.get(), {.bounds = {.left = 195, .top = 33,
                                                  .width = 115, .height = 23},
                                       .caption = "Подключить"_cp,
                                       .font = {.face = "MS Sans Serif"_cp, .points = 8}});
  Sink clicks;
  connect(connectButton.onClick, clicks.doTake);
  showHost();
  EXPECT_TRUE(connectButton.widget()->isEnabled());
  EXPECT_TRUE(connectButton.widget()->toolTip().isEmpty());

  QTest::mouseClick(connectButton.widget(), Qt::LeftButton);
  // The click does arrive, exactly once, but what it carries is an empty value, since the settings
  // name no data.
  ASSERT_EQ(clicks.values.size(), 1u);
  EXPECT_TRUE(clicks.values[0].isNull());

  call(connectButton.doCaption, TData("Отключить"_cp));
  EXPECT_EQ(connectButton.widget()->text(), QString::fromUtf8("Отключить"));
  // A number sent to the caption input is shown as its text.
  call(connectButton.doCaption, TData(12));
  EXPECT_EQ(connectButton.widget()->text(), QStringLiteral("12"));
}

// The settings shared by the combo box tests: position, font and hint only, so the text, list,
// colour and enabled state are those the class gives by default.
ComboBoxSettings portField() {
  return {.bounds = {.left = 25, .top = 34, .width = 170, .height = 21},
          .font = {.face = "MS Sans Serif"_cp, .points = 8}, .hint = "Порт подключения"_cp};
}

using ComboBox = WidgetTest;

TEST_F(ComboBox, IsAnEditableDropDownWithAnEmptyList) {
  THIComboBox port(host.get(), portField());
  QComboBox* combo = port.widget();
  EXPECT_EQ(combo->parentWidget(), host.get());
  EXPECT_EQ(combo->geometry(), QRect(25, 34, 170, 21));
  EXPECT_TRUE(combo->isEditable());
  EXPECT_TRUE(combo->isEnabled());
  EXPECT_EQ(combo->count(), 0);
  EXPECT_EQ(combo->maxVisibleItems(), 8);
  EXPECT_EQ(combo->currentText(), QString());
  EXPECT_EQ(combo->font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(combo->font().pixelSize(), fontPixelHeight(8, screenDpiY()));
  EXPECT_EQ(combo->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
  EXPECT_EQ(combo->toolTip(), QString::fromUtf8("Порт подключения"));
  // An untouched field reads as an empty string of kind kStr, not as an empty value.
  EXPECT_EQ(readFrom(port.getText).sdata, "");
  EXPECT_EQ(readFrom(port.getText).kind(), kStr);
}

TEST_F(ComboBox, TheTextInputReplacesTheWholeTextWithTheCaretAtItsEnd) {
  THIComboBox port(host.get(), portField());
  QLineEdit* edit = port.widget()->lineEdit();
  ASSERT_NE(edit, nullptr);
  for (const TData& value : {TData("3"), TData(12), TData("COM 4"), TData("Порт"_cp), TData()}) {
    // Each round starts from old text with part of it selected. An input that only inserted at the
    // caret, or replaced just the selection, would leave some of "previous text" behind.
    edit->setText(QStringLiteral("previous text"));
    edit->setCursorPosition(2);
    edit->setSelection(1, 5);
    call(port.doText, TData(value));
    // The editor holds Unicode while TData holds CP1251 bytes, so the text is converted back
    // before the comparison. Going through toStr() gives the expected text for numbers and the
    // empty value too: 12 becomes "12".
    EXPECT_EQ(toCp1251(edit->text()), value.toStr());
    EXPECT_EQ(edit->cursorPosition(), edit->text().size()) << value.toStr();
    EXPECT_FALSE(edit->hasSelectedText()) << value.toStr();
    EXPECT_EQ(readFrom(port.getText).sdata, value.toStr());
  }
  // Five texts were set, and none of them may have become a list entry.
  EXPECT_EQ(port.widget()->count(), 0);
}

TEST_F(ComboBox, TypingChangesTheTextReadAndNothingElse) {
  THIComboBox port(host.get(), portField());
  showHost();
  call(port.doText, TData("1"));
  QLineEdit* edit = port.widget()->lineEdit();
  edit->setFocus();
  // Relies on doText leaving the caret at the end: Backspace then removes the "1" and the typed
  // "5" stands alone. With the caret at the start the result would be "51".
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, QStringLiteral("5"));
  EXPECT_EQ(readFrom(port.getText).sdata, "5");
  // By default an editable QComboBox adds the typed text to its list on Enter, so this has to be
  // switched off or undone for the count to stay at zero.
  QTest::keyClick(edit, Qt::Key_Return);  // no item is added to the list
  EXPECT_EQ(port.widget()->count(), 0);
  EXPECT_EQ(port.text(), "5");
}

TEST_F(ComboBox, TheEnableInputDisablesOnlyForTheIntegerZero) {
  THIComboBox port(host.get(), portField());
  showHost();
  call(port.doText, TData("7"));
  call(port.doEnabled, TData(0));
  EXPECT_FALSE(port.widget()->isEnabled());
  QLineEdit* edit = port.widget()->lineEdit();
  // The key is sent straight to the inner editor, so the field must refuse it even when it does
  // not depend on the focus.
  QTest::keyClicks(edit, QStringLiteral("9"));
  EXPECT_EQ(port.text(), "7") << "a disabled field cannot be edited";
  QTest::mouseClick(port.widget(), Qt::LeftButton, {}, QPoint(163, 10));  // the arrow
  EXPECT_FALSE(port.widget()->view()->isVisible()) << "nor dropped down";

  // The field is disabled before each value, so it is the value itself that enables it. As with
  // the button, the string "0" and the empty value enable, and so does -1.
  for (const TData& enable : {TData(1), TData("0"), TData(), TData(-1)}) {
    call(port.doEnabled, TData(0));
    call(port.doEnabled, TData(enable));
    EXPECT_TRUE(port.widget()->isEnabled()) << enable.toStr();
  }
}

}  // namespace
}  // namespace lotrix
