// THIGroupBox and THIPanel: geometry, caption, colours and the drawn edges.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>

#include "core/cp1251.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/group_box.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "widget_test_support.h"

namespace lotrix {
namespace {

using namespace lotrix::testing;  // the widget test support

using Frames = WidgetTest;

// The first row, from the top, where column x is not the background colour.
int firstMarkedRow(const QImage& image, int x, const QColor& background) {
  for (int y = 0; y < image.height(); ++y) {
    if (image.pixelColor(x, y) != background) return y;
  }
  return -1;
}

// Where the top edge resumes right of the caption: the leftmost x from
// which row `row` is unbroken `color` up to `right`.
int edgeResumesAt(const QImage& image, int row, int right, const QColor& color) {
  int x = right;
  while (x > 0 && image.pixelColor(x - 1, row) == color) --x;
  return x;
}

TEST_F(Frames, GroupBoxTakesItsPlaceCaptionFontAndBackground) {
  THIGroupBox box(host.get(), {.bounds = {.left = 185, .top = 140, .width = 187, .height = 70},
                               .caption = "Активный профиль пайки               "_cp,
                               .font = {.face = "Times New Roman"_cp, .points = 8}});
  auto* frame = qobject_cast<QGroupBox*>(box.widget());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->parentWidget(), host.get());
  EXPECT_EQ(box.client(), frame);
  EXPECT_EQ(frame->geometry(), QRect(185, 140, 187, 70));
  EXPECT_EQ(frame->title(), QString::fromUtf8("Активный профиль пайки               "));
  EXPECT_EQ(frame->font().family(), QStringLiteral("Times New Roman"));
  EXPECT_EQ(frame->font().pixelSize(), fontPixelHeight(8, screenDpiY()));
  EXPECT_FALSE(frame->font().bold());
  EXPECT_TRUE(frame->autoFillBackground());
  EXPECT_EQ(frame->palette().color(QPalette::Window), buttonFace());
  EXPECT_EQ(frame->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  EXPECT_TRUE(frame->isVisibleTo(host.get()));

  // A control inside is placed from the box's outer corner.
  THILabel inside(box.client(), {.bounds = {.left = 5, .top = 25, .width = 175, .height = 35}});
  EXPECT_EQ(inside.widget()->mapTo(host.get(), QPoint(0, 0)), QPoint(190, 165));
}

TEST_F(Frames, TrailingBlanksOfTheCaptionLengthenTheGapInTheTopEdge) {
  const GroupBoxSettings plain{.bounds = {.left = 0, .top = 0, .width = 170, .height = 70},
                               .caption = "Режим"_cp,
                               .font = {.face = "MS Sans Serif"_cp, .points = 8}};
  GroupBoxSettings blanks = plain;
  blanks.caption = "Режим   "_cp;
  THIGroupBox withoutBlanks(host.get(), plain);
  THIGroupBox withBlanks(host.get(), blanks);
  const QImage a = imageOf(withoutBlanks.widget());
  const QImage b = imageOf(withBlanks.widget());
  const QColor face = buttonFace();

  // The etched top edge: a dark row and a light row below it, found near
  // the right end where no caption is.
  const int row = firstMarkedRow(a, 160, face);
  ASSERT_GE(row, 0);
  ASSERT_EQ(firstMarkedRow(b, 160, face), row);
  const QColor light = a.pixelColor(160, row + 1);
  ASSERT_NE(light, face);
  const int plainResumes = edgeResumesAt(a, row + 1, 165, light);
  const int blanksResume = edgeResumesAt(b, row + 1, 165, light);
  const QFontMetrics metrics(withBlanks.widget()->font());
  const int blanksWidth = metrics.horizontalAdvance(QStringLiteral("   "));
  ASSERT_GT(blanksWidth, 3);
  EXPECT_GE(blanksResume - plainResumes, blanksWidth - 2) << plainResumes << " " << blanksResume;
  EXPECT_LE(blanksResume - plainResumes, blanksWidth + 2) << plainResumes << " " << blanksResume;
}

TEST_F(Frames, PanelPlacesItsClientInsideTheWindowBorder) {
  THIPanel strip(host.get(), {.bounds = {.left = 10, .top = 21, .width = 363, .height = 39}});
  EXPECT_EQ(strip.widget()->parentWidget(), host.get());
  EXPECT_EQ(strip.widget()->geometry(), QRect(10, 21, 363, 39));
  EXPECT_EQ(strip.client()->parentWidget(), strip.widget());
  EXPECT_EQ(strip.client()->geometry(), QRect(5, 5, 353, 29));

  THILabel caption(strip.client(), {.bounds = {.left = 32, .top = 5, .width = 238, .height = 20}});
  EXPECT_EQ(caption.widget()->mapTo(host.get(), QPoint(0, 0)), QPoint(10 + 5 + 32, 21 + 5 + 5));
}

TEST(MeanColor, HalvesEachChannelRoundingDownThenAdds) {
  EXPECT_EQ(meanColor(Qt::white, QColor(240, 240, 240)), QColor(247, 247, 247));
  EXPECT_EQ(meanColor(Qt::black, QColor(240, 240, 240)), QColor(120, 120, 120));
  // Rounding down each half loses one on two odd values.
  EXPECT_EQ(meanColor(QColor(255, 1, 3), QColor(1, 255, 5)), QColor(127, 127, 3));
  EXPECT_EQ(meanColor(Qt::white, QColor(212, 208, 200)), QColor(233, 231, 227));
}

TEST_F(Frames, PanelPaintsItsBorderInItsColourAndARaisedBevelInside) {
  struct Case {
    const char* name;
    std::uint32_t color;
  };
  for (const Case& c : {Case{"button face", kColorButtonFace}, Case{"odd", rgbColor(201, 37, 90)}}) {
    THIPanel strip(host.get(), {.bounds = {.left = 10, .top = 21, .width = 363, .height = 39},
                                .color = c.color});
    const QColor color = toQColor(c.color, QApplication::palette());
    const QColor light = meanColor(Qt::white, color);
    const QColor dark = meanColor(Qt::black, color);
    const QImage client = imageOf(strip.client());
    ASSERT_EQ(client.size(), QSize(353, 29)) << c.name;
    const int w = client.width();
    const int h = client.height();
    // The border in the panel's colour, on all four sides.
    for (QPoint p : {QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(w / 2, h - 1), QPoint(w - 1, h / 2)}) {
      EXPECT_EQ(client.pixelColor(p), color) << c.name << " border " << p.x() << "," << p.y();
    }
    // The bevel: light along the top and left, dark along the bottom and right.
    for (QPoint p : {QPoint(w / 2, 1), QPoint(1, h / 2), QPoint(2, 1), QPoint(1, 2)}) {
      EXPECT_EQ(client.pixelColor(p), light) << c.name << " bevel " << p.x() << "," << p.y();
    }
    for (QPoint p : {QPoint(w / 2, h - 2), QPoint(w - 2, h / 2), QPoint(w - 3, h - 2)}) {
      EXPECT_EQ(client.pixelColor(p), dark) << c.name << " bevel " << p.x() << "," << p.y();
    }
    // Inside, the panel's colour.
    EXPECT_EQ(client.pixelColor(w / 2, h / 2), color) << c.name;
    EXPECT_EQ(client.pixelColor(2, 2), color) << c.name;

    // The window border: raised outside, sunken inside; none of it is the
    // client's colour, and it takes 5 pixels on each side.
    const QImage whole = imageOf(strip.widget());
    const QPalette& pal = strip.widget()->palette();
    EXPECT_EQ(whole.pixelColor(0, 19), pal.color(QPalette::Midlight)) << c.name;
    EXPECT_EQ(whole.pixelColor(1, 19), pal.color(QPalette::Light)) << c.name;
    EXPECT_EQ(whole.pixelColor(3, 19), pal.color(QPalette::Dark)) << c.name;
    EXPECT_EQ(whole.pixelColor(4, 19), pal.color(QPalette::Shadow)) << c.name;
    EXPECT_EQ(whole.pixelColor(362, 19), pal.color(QPalette::Shadow)) << c.name;
    EXPECT_EQ(whole.pixelColor(361, 19), pal.color(QPalette::Dark)) << c.name;
    EXPECT_EQ(whole.pixelColor(6, 19), light) << c.name;
    EXPECT_EQ(whole.pixelColor(363 - 7, 19), dark) << c.name;
  }
}

}  // namespace
}  // namespace lotrix
