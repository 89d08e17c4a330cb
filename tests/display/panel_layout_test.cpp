// The control panel frame and its children: places, captions, fonts,
// colours and borders, and the order in which they stand over each other.

#include <gtest/gtest.h>

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

#include "core/cp1251.h"
#include "panels_fixture.h"
#include "ui/fonts.h"
#include "ui/text.h"
#include "ui/text_wrap.h"

namespace lotrix {
namespace {

using testing::ControlPanelTest;
using testing::imageOf;

using Layout = ControlPanelTest;

QString utf8(const char* text) { return QString::fromUtf8(text); }
// Spells out a number of blanks that would be hard to count inside a literal.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// The frame fills the window's left part: its width of 386 is also the left edge of the graph in
// graph_fixture.h, so changing one without the other leaves a gap or an overlap.
TEST_F(Layout, TheFrameIsACaptionedGroupBoxOnTheWindow) {
  auto* frame = qobject_cast<QGroupBox*>(panel().widget());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->parentWidget(), host.get());
  EXPECT_EQ(frame->geometry(), QRect(0, 0, 386, 512));
  EXPECT_EQ(frame->title(), utf8("Панель управления"));
  EXPECT_EQ(frame->font().family(), QStringLiteral("MS Sans Serif"));
  // Sizes are designed in points, so the expected pixels are worked out from the screen's
  // resolution and the check holds on any screen.
  EXPECT_EQ(frame->font().pixelSize(), fontPixelHeight(8, screenDpiY()));
  EXPECT_FALSE(frame->font().bold());
  EXPECT_EQ(frame->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
  EXPECT_TRUE(frame->toolTip().isEmpty());
}

struct Child {
  const char* name;
  QWidget* widget;
  QRect geometry;
};

// The order of this list is part of the expectation: the test below requires each widget to stand
// above those listed before it. Sorting the entries by place or name would break it.
std::vector<Child> childrenInCreationOrder(ControlPanel& p) {
  return {
      {"process lamp", p.processLamp.widget(), {4, 345, 375, 65}},
      {"STOP button", p.stopButton.widget(), {10, 352, 363, 50}},
      {"firmware version panel", p.firmwarePanel.inner().strip.widget(), {10, 21, 363, 39}},
      {"active profile panel", p.profilePanel.inner().frame.widget(), {185, 140, 187, 70}},
      {"mode panel", p.modePanel.inner().frame.widget(), {10, 140, 170, 70}},
      {"temperature panel", p.temperaturePanel.inner().frame.widget(), {185, 210, 187, 134}},
      {"power panel", p.powerPanel.inner().frame.widget(), {10, 210, 170, 134}},
  };
}

// Qt keeps a widget's children in stacking order, with a new one at the end, and raise() or
// lower() moves them in that list. Creation order therefore decides what covers what, and the
// index in children() shows it.
TEST_F(Layout, EveryChildStandsAtItsPlaceInTheFrameInCreationOrder) {
  QWidget* frame = panel().widget();
  const QObjectList stacking = frame->children();  // bottom to top
  // Starting at -1 lets the first child stand at index 0. A widget missing from the list gives -1
  // too and so fails the comparison. Only the relative order is checked; other children may lie in
  // between.
  qsizetype previous = -1;
  for (const Child& c : childrenInCreationOrder(panel())) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.widget, nullptr);
    EXPECT_EQ(c.widget->parentWidget(), frame);
    EXPECT_EQ(c.widget->geometry(), c.geometry);
    // Asks whether the child would show if the frame did, so the window need not be on screen.
    EXPECT_TRUE(c.widget->isVisibleTo(frame));
    const qsizetype at = stacking.indexOf(c.widget);
    EXPECT_GT(at, previous) << "each child stands above the ones created before it";
    previous = at;
  }
}

// The lamp is a plain rectangle under the STOP button, and only the rim that the button leaves
// free is seen. Were the two created the other way round, the lamp would cover the button.
TEST_F(Layout, TheLampShowsAsABorderAroundTheButtonThatStandsOverIt) {
  const QRect lamp = panel().processLamp.widget()->geometry();
  const QRect button = panel().stopButton.widget()->geometry();
  // The rim from the numbers: 10 - 4 = 6 on the left, 352 - 345 = 7 on top, 378 - 372 = 6 on the
  // right and 409 - 401 = 8 at the bottom.
  EXPECT_EQ(button.left() - lamp.left(), 6);
  EXPECT_EQ(button.top() - lamp.top(), 7);
  EXPECT_EQ(lamp.right() - button.right(), 6);
  EXPECT_EQ(lamp.bottom() - button.bottom(), 8);

  showHost();
  const QColor dark(128, 0, 0);
  const QColor lit(255, 0, 0);
  // Inside the lamp's margin, and inside the button clear of its caption.
  const QPoint margins[] = {{6, 377}, {191, 348}, {376, 377}, {191, 406}};
  // The four points above lie one on each side of the rim: left, top, right, bottom. This one lies
  // near the button's left end.
  const QPoint buttonFace(30, 365);
  QImage image = imageOf(panel().widget());
  for (const QPoint& at : margins) EXPECT_EQ(image.pixelColor(at), dark) << at.x() << "," << at.y();
  EXPECT_NE(image.pixelColor(buttonFace), dark);

  // The lamp changes its colour after a record with O=1 has come in over a connected port. The
  // wait for the button to be enabled keeps the second image from being taken too early.
  connectPort();
  record("O=1SEND");
  ASSERT_TRUE(testing::processEventsUntil([&] { return panel().stopButton.widget()->isEnabled(); }));
  image = imageOf(panel().widget());
  for (const QPoint& at : margins) EXPECT_EQ(image.pixelColor(at), lit) << at.x() << "," << at.y();
  EXPECT_NE(image.pixelColor(buttonFace), lit) << "the button is drawn over the lamp";
}

// What a label of a readout panel is designed to look like.
struct LabelLook {
  const char* name;
  // Points into the panel under test and owns nothing.
  THILabel* label;
  QWidget* parent;
  QRect geometry;
  const char* face;
  // In points; the test turns it into pixels for the screen at hand.
  int points;
  bool bold;
  bool italic;
  QColor color;
  bool centred;
  // Whether the label has a sunken border one pixel wide; the value fields have one, the captions
  // don't.
  bool edge;
  QString text;
};

// One table holds the design of eleven labels, and the loop puts each through the same checks.
// Geometry is relative to the client area of the panel that holds the label, not to the control
// panel's frame.
TEST_F(Layout, ReadoutPanelLabelsTakeTheirPlaceFontColourAlignmentAndEdge) {
  auto& t = panel().temperaturePanel.inner();
  auto& w = panel().powerPanel.inner();
  auto& f = panel().firmwarePanel.inner();
  auto& m = panel().modePanel.inner();
  auto& a = panel().profilePanel.inner();
  const QColor black(0, 0, 0);
  const char* tnr = "Times New Roman";
  // The values are expected to be empty, since no record has been fed yet; the captions have their
  // text from the start.
  const LabelLook looks[] = {
      {"Термопара", &t.top.caption, t.frame.client(), {5, 15, 179, 23}, tnr, 13, false, false, black, true, false, utf8("Термопара")},
      {"thermocouple", &t.top.value, t.frame.client(), {5, 35, 176, 35}, tnr, 25, true, false, QColor(255, 0, 0), true, true, {}},
      {"Нижний нагреватель", &t.bottom.caption, t.frame.client(), {5, 70, 177, 23}, tnr, 13, false, false, black, true, false, utf8("Нижний нагреватель")},
      {"lower heater temperature", &t.bottom.value, t.frame.client(), {5, 90, 176, 35}, tnr, 25, true, false, QColor(0, 0, 255), true, true, {}},
      {"Верхний", &w.top.caption, w.frame.client(), {5, 15, 164, 23}, tnr, 13, false, false, black, true, false, utf8("Верхний")},
      {"upper heater power", &w.top.value, w.frame.client(), {5, 35, 161, 35}, tnr, 25, true, false, QColor(255, 0, 255), true, true, {}},
      {"Нижний", &w.bottom.caption, w.frame.client(), {5, 70, 162, 23}, tnr, 13, false, false, black, true, false, utf8("Нижний")},
      {"lower heater power", &w.bottom.value, w.frame.client(), {5, 90, 161, 35}, tnr, 25, true, false, QColor(166, 202, 240), true, true, {}},
      {"firmware version", &f.firmwareReadout, f.strip.client(), {276, 5, 70, 16}, tnr, 10, false, true, black, false, false, {}},
      {"mode", &m.readout, m.frame.client(), {5, 25, 160, 35}, tnr, 20, true, false, black, true, true, {}},
      {"active profile", &a.readout, a.frame.client(), {5, 25, 175, 35}, tnr, 20, true, false, black, true, true, {}},
  };
  const QColor buttonFace = QApplication::palette().color(QPalette::Button);
  for (const LabelLook& l : looks) {
    SCOPED_TRACE(l.name);
    StaticText* label = l.label->widget();
    EXPECT_EQ(label->parentWidget(), l.parent);
    EXPECT_EQ(label->geometry(), l.geometry);
    EXPECT_EQ(label->font().family(), QString::fromLatin1(l.face));
    EXPECT_EQ(label->font().pixelSize(), fontPixelHeight(l.points, screenDpiY()));
    EXPECT_EQ(label->font().bold(), l.bold);
    EXPECT_EQ(label->font().italic(), l.italic);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), l.color);
    EXPECT_EQ(label->palette().color(QPalette::Window), buttonFace);
    // Compares the whole set of flags, so a vertical centring added by a default would fail as
    // well.
    EXPECT_EQ(label->alignment(),
              Qt::AlignTop | (l.centred ? Qt::AlignHCenter : Qt::AlignLeft));
    EXPECT_EQ(label->frameWidth(), l.edge ? 1 : 0);
    // The shadow is looked at only where there is a border, as it has no visible effect at width
    // 0.
    if (l.edge) {
      EXPECT_EQ(label->frameShadow(), QFrame::Sunken);
    }
    EXPECT_EQ(label->text(), l.text);
    EXPECT_TRUE(label->isVisibleTo(panel().widget()));
    EXPECT_TRUE(label->toolTip().isEmpty());
  }
}

// The caption has a fixed position but no fixed size: its extent follows from the text and the
// bold font, so the expected size is measured with the label's own font and not written as
// numbers.
TEST_F(Layout, TheFirmwareCaptionSizesItselfToItsBoldText) {
  auto& f = panel().firmwarePanel.inner();
  StaticText* caption = f.caption.widget();
  EXPECT_EQ(caption->parentWidget(), f.strip.client());
  EXPECT_EQ(caption->text(), utf8("Версия прошивки контроллера:"));
  EXPECT_EQ(caption->font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(caption->font().pixelSize(), fontPixelHeight(10, screenDpiY()));
  EXPECT_TRUE(caption->font().bold());
  EXPECT_EQ(caption->pos(), QPoint(32, 5));
  EXPECT_EQ(caption->size(), unwrappedTextSize(caption->text(), QFontMetrics(caption->font())));
  EXPECT_EQ(caption->frameWidth(), 0);
  // The strip's client area lies inside its five-pixel window border.
  EXPECT_EQ(f.strip.client()->geometry(), QRect(5, 5, 353, 29));
}

// Blanks at the end of a caption are part of the design and must not be trimmed on the way to the
// widget. The titles are compared whole, so one blank too few or too many fails.
TEST_F(Layout, GroupFramesKeepTheTrailingBlanksOfTheirCaptions) {
  struct Frame {
    QWidget* box;
    QString caption;
    const char* face;
  };
  // The profile panel alone has its caption in Times New Roman; the size is the same for the four.
  const Frame frames[] = {
      {panel().temperaturePanel.inner().frame.widget(), utf8("Температура") + blanks(6), "MS Sans Serif"},
      {panel().powerPanel.inner().frame.widget(), utf8("Мощность") + blanks(5), "MS Sans Serif"},
      {panel().modePanel.inner().frame.widget(), utf8("Режим") + blanks(3), "MS Sans Serif"},
      {panel().profilePanel.inner().frame.widget(), utf8("Активный профиль пайки") + blanks(15), "Times New Roman"},
  };
  for (const Frame& f : frames) {
    auto* box = qobject_cast<QGroupBox*>(f.box);
    // Has to stop the test here, because the trace on the next line already reads the title.
    ASSERT_NE(box, nullptr);
    SCOPED_TRACE(box->title().toStdString());
    EXPECT_EQ(box->title(), f.caption);
    EXPECT_EQ(box->font().family(), QString::fromLatin1(f.face));
    EXPECT_EQ(box->font().pixelSize(), fontPixelHeight(8, screenDpiY()));
    EXPECT_FALSE(box->font().bold());
  }
}

}  // namespace
}  // namespace lotrix
