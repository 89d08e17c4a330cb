// THILabel: settings, the text input, and how static text is set: from the
// top edge, aligned, wrapped at blanks, literal, cut off at the edge.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetrics>
#include <QFrame>
#include <QPainter>

#include "core/cp1251.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/label.h"
#include "ui/text.h"
#include "ui/text_wrap.h"
#include "widget_test_support.h"

namespace lotrix {
namespace {

using namespace lotrix::testing;  // the widget test support

using Label = WidgetTest;

// The box around every pixel of `image` that differs from `background`;
// empty when there is none.
QRect inkBox(const QImage& image, const QColor& background) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != background) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

const FontSpec kReadoutFont{.face = "Times New Roman"_cp, .points = 25, .bold = true};

TEST_F(Label, TakesItsPlaceFontColoursAndEdge) {
  THILabel readout(host.get(), {.bounds = {.left = 5, .top = 35, .width = 176, .height = 35},
                                .font = kReadoutFont, .fontColor = rgbColor(255, 0, 0),
                                .align = TextAlign::center, .staticEdge = true});
  StaticText* label = readout.widget();
  EXPECT_EQ(label->parentWidget(), host.get());
  EXPECT_EQ(label->geometry(), QRect(5, 35, 176, 35));
  EXPECT_EQ(label->font().family(), QStringLiteral("Times New Roman"));
  EXPECT_EQ(label->font().pixelSize(), fontPixelHeight(25, screenDpiY()));
  EXPECT_TRUE(label->font().bold());
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(label->palette().color(QPalette::Window), buttonFace());
  EXPECT_EQ(label->frameWidth(), 1);
  EXPECT_EQ(label->text(), QString());
  EXPECT_EQ(readout.text(), "");

  // The thin sunken edge: shadow along the top and left, light along the
  // bottom and right.
  const QImage image = imageOf(label);
  const QPalette& pal = label->palette();
  EXPECT_EQ(image.pixelColor(0, 17), pal.color(QPalette::Dark));
  EXPECT_EQ(image.pixelColor(80, 0), pal.color(QPalette::Dark));
  EXPECT_EQ(image.pixelColor(175, 17), pal.color(QPalette::Light));
  EXPECT_EQ(image.pixelColor(80, 34), pal.color(QPalette::Light));
  EXPECT_EQ(image.pixelColor(1, 17), buttonFace());

  THILabel caption(host.get(), {.bounds = {.left = 5, .top = 15, .width = 179, .height = 23},
                                .text = "Термопара"_cp});
  EXPECT_EQ(caption.widget()->frameWidth(), 0);
  EXPECT_EQ(caption.widget()->text(), QString::fromUtf8("Термопара"));
  EXPECT_EQ(caption.text(), "Термопара"_cp);
}

TEST_F(Label, TheValueTextBecomesTheWholeText) {
  THILabel readout(host.get(), {.text = "old"_cp});
  struct Case {
    TData value;
    std::string shown;
  };
  const Case cases[] = {{TData("  215"), "  215"},
                        {TData("Режим 1"_cp), std::string("Режим 1"_cp)},
                        {TData(-42), "-42"},
                        {TData(2.5), "2.5"},
                        {TData(""), ""},
                        {TData("a&b"), "a&b"},
                        {TData(), ""}};
  for (const Case& c : cases) {
    call(readout.doText, TData(c.value));
    EXPECT_EQ(readout.text(), c.shown);
  }
  call(readout.doText, TData("Термопара"_cp));
  EXPECT_EQ(readout.widget()->text(), QString::fromUtf8("Термопара"));
}

// Line breaking, measured in the widths of a real font.
TEST(WrapAtBlanks, BreaksAtBlanksOnly) {
  const QFont font = makeFont(kReadoutFont, 96);
  const QFontMetrics m(font);
  const auto w = [&](const char* text) { return m.horizontalAdvance(QString::fromUtf8(text)); };
  struct Case {
    const char* text;
    int width;
    QStringList lines;
  };
  const Case cases[] = {
      {"12 34", w("12 34"), {"12 34"}},
      {"12 34 56", w("12 34"), {"12 34", "56"}},
      {"12 34 56", w("12 3"), {"12", "34", "56"}},
      {"12-34-56", w("12-34"), {"12-34-56"}},  // no break after a hyphen
      {"12.5/30", w("12"), {"12.5/30"}},
      {"abcdefgh ij", w("abc"), {"abcdefgh", "ij"}},  // the long word alone, cut off
      {"  215", w("  215"), {"  215"}},               // leading blanks kept
      {"  215 9", w("  215"), {"  215", "9"}},
      {"ab   cd", w("ab"), {"ab", "cd"}},  // the blanks at a break go
      {"ab\ncd", 1000, {"ab", "cd"}},
      {"ab\r\n cd", 1000, {"ab", " cd"}},
      {"", 100, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapAtBlanks(QString::fromUtf8(c.text), m, c.width), c.lines) << c.text;
  }
}

TEST_F(Label, TextStartsAtTheTopEdgeLeftOrCentred) {
  const QFontMetrics metrics(makeFont(kReadoutFont));
  for (TextAlign align : {TextAlign::left, TextAlign::center}) {
    THILabel readout(host.get(), {.bounds = {.width = 176, .height = 80}, .text = "88"_cp,
                                  .font = kReadoutFont, .align = align});
    const QRect ink = inkBox(imageOf(readout.widget()), buttonFace());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.bottom(), metrics.height()) << "no vertical centring";
    const int inkWidth = ink.width();
    if (align == TextAlign::left) {
      EXPECT_LE(ink.left(), 3);
    } else {
      EXPECT_NEAR(ink.left() + inkWidth / 2, 176 / 2, 3);
    }
  }
}

TEST_F(Label, AnAmpersandIsDrawnAsItself) {
  THILabel label(host.get(), {.bounds = {.width = 60, .height = 40},
                              .text = "&"_cp, .font = kReadoutFont});
  EXPECT_EQ(label.widget()->text(), QStringLiteral("&"));
  // As a mnemonic marker it would draw nothing.
  EXPECT_FALSE(inkBox(imageOf(label.widget()), buttonFace()).isEmpty());
}

// Text from the controller may hold anything: markup is drawn as its
// characters, never rendered (bold "8" would be about one digit wide).
TEST_F(Label, MarkupIsDrawnAsItsCharacters) {
  const QFontMetrics metrics(makeFont(kReadoutFont));
  THILabel readout(host.get(), {.bounds = {.width = 600, .height = 60}, .font = kReadoutFont});
  for (const char* text : {"<b>8</b>", "8&lt;8", "<i>215</i>"}) {
    call(readout.doText, TData(text));
    const QRect ink = inkBox(imageOf(readout.widget()), buttonFace());
    EXPECT_NEAR(ink.width(), metrics.horizontalAdvance(QString::fromLatin1(text)), 6) << text;
  }
}

TEST_F(Label, WrapsOntoTheNextLineAndCutsOffWhatDoesNotFit) {
  const QFontMetrics metrics(makeFont(kReadoutFont));
  const int lineHeight = metrics.height();
  const int width = metrics.horizontalAdvance(QStringLiteral("88")) + 4;
  THILabel two(host.get(), {.bounds = {.width = width, .height = 3 * lineHeight},
                            .text = "88 88"_cp,
                            .font = kReadoutFont});
  const QImage image = imageOf(two.widget());
  const QRect ink = inkBox(image, buttonFace());
  EXPECT_GE(ink.bottom(), lineHeight) << "the second word goes on a second line";
  EXPECT_LT(ink.bottom(), 2 * lineHeight);

  // A word longer than the label is cut off at its edge: the edge stays.
  THILabel edged(host.get(), {.bounds = {.width = 30, .height = lineHeight + 2},
                              .text = "8888888888 8888888888"_cp, .font = kReadoutFont,
                              .staticEdge = true});
  const QImage cut = imageOf(edged.widget());
  const QColor light = edged.widget()->palette().color(QPalette::Light);
  const QColor dark = edged.widget()->palette().color(QPalette::Dark);
  for (int y = 1; y < cut.height() - 1; ++y) {
    EXPECT_EQ(cut.pixelColor(29, y), light) << y;
    EXPECT_EQ(cut.pixelColor(0, y), dark) << y;
  }
  EXPECT_EQ(cut.pixelColor(15, cut.height() - 1), light);
}

// The label lays its text out once per text, not at every paint, and draws
// its edge with fills; what it draws must stay what the style's frame and
// drawing each wrapped line at the font's whole-pixel metrics draw, to the
// pixel.
TEST_F(Label, DrawsExactlyWhatTheFrameAndDrawingItsLinesDraw) {
  const FontSpec small{.face = "MS Sans Serif"_cp, .points = 8};
  struct Case {
    std::string_view text;  // Windows-1251
    FontSpec font;
    int width;
    TextAlign align;
    bool edge;
  };
  const Case cases[] = {
      {"215", kReadoutFont, 176, TextAlign::center, true},
      {"215", kReadoutFont, 176, TextAlign::left, false},
      {"  215", kReadoutFont, 176, TextAlign::center, true},  // leading blanks
      {"215  ", kReadoutFont, 176, TextAlign::center, false},  // trailing blanks count in the centring
      {"1.2", kReadoutFont, 161, TextAlign::center, true},
      {"Режим 1"_cp, small, 100, TextAlign::left, false},
      {"88 88", kReadoutFont, 60, TextAlign::center, true},  // wrapped
      {"8888888888", kReadoutFont, 40, TextAlign::left, true},  // one word, cut off
      {"a\tb\x01c", small, 100, TextAlign::left, false},  // control characters
      {"ab\ncd", small, 100, TextAlign::center, true},
      {"", small, 100, TextAlign::left, true},
  };
  for (const Case& c : cases) {
    THILabel label(host.get(), {.bounds = {.width = c.width, .height = 60}, .text = c.text,
                                .font = c.font, .align = c.align, .staticEdge = c.edge});
    StaticText* widget = label.widget();
    const QImage drawn = imageOf(widget);

    QFrame frame(host.get());
    frame.setGeometry(widget->geometry());
    frame.setPalette(widget->palette());
    frame.setAutoFillBackground(true);
    frame.setFrameStyle(widget->frameStyle());
    frame.setLineWidth(widget->lineWidth());
    QImage expected = imageOf(&frame);
    QPainter painter(&expected);
    const QRect area = widget->contentsRect();
    const QFont font = widget->font();
    const QFontMetrics metrics(font);
    painter.setClipRect(area);
    painter.setFont(font);
    painter.setPen(widget->palette().color(QPalette::WindowText));
    int y = area.top();
    for (const QString& line : wrapAtBlanks(toQString(c.text), metrics, area.width())) {
      const int x = area.left() + (c.align == TextAlign::center
                                       ? (area.width() - metrics.horizontalAdvance(line)) / 2 : 0);
      painter.drawText(x, y + metrics.ascent(), line);
      y += metrics.height();
    }
    painter.end();
    EXPECT_TRUE(drawn == expected) << toQString(c.text).toStdString() << (c.edge ? ", edged" : "");
  }
}

TEST_F(Label, AutoSizeFollowsTheTextFromCreationOn) {
  const FontSpec font{.face = "MS Sans Serif"_cp, .points = 10, .bold = true};
  THILabel caption(host.get(), {.bounds = {.left = 32, .top = 5, .width = 238, .height = 20},
                                .text = "Версия прошивки контроллера:"_cp, .font = font,
                                .autoSize = true});
  const QFontMetrics metrics(makeFont(font));
  const auto sizeOf = [&](const char* utf8) {
    return QSize(metrics.horizontalAdvance(QString::fromUtf8(utf8)), metrics.height());
  };
  EXPECT_EQ(caption.widget()->pos(), QPoint(32, 5));
  EXPECT_EQ(caption.widget()->size(), sizeOf("Версия прошивки контроллера:"));

  call(caption.doText, TData("ab"));
  EXPECT_EQ(caption.widget()->size(), sizeOf("ab"));
  EXPECT_EQ(caption.widget()->pos(), QPoint(32, 5));

  // Before any text it keeps its designed size; the edge adds to the text.
  THILabel port(host.get(), {.bounds = {.left = 25, .top = 17, .width = 97, .height = 17},
                             .font = font,
                             .staticEdge = true, .autoSize = true});
  EXPECT_EQ(port.widget()->size(), QSize(97, 17));
  call(port.doText, TData("Порт контроллера"_cp));
  EXPECT_EQ(port.widget()->size(), sizeOf("Порт контроллера") + QSize(2, 2));

  // Without auto-size the size stays, and a new text asks the parent for no
  // new layout.
  THILabel fixed(host.get(), {.bounds = {.width = 70, .height = 16}, .font = font});
  showHost();
  EventCounter requests(host.get(), QEvent::LayoutRequest);
  call(fixed.doText, TData("a long firmware version"));
  QCoreApplication::processEvents();
  EXPECT_EQ(fixed.widget()->size(), QSize(70, 16));
  EXPECT_EQ(requests.count, 0);
  call(caption.doText, TData("abc"));  // that one grows and shrinks: it asks
  QCoreApplication::processEvents();
  EXPECT_EQ(requests.count, 1);
}

// A readout announces no new value (that would be an accessibility event at
// every value), but a screen reader that asks reads the value shown.
TEST_F(Label, AScreenReaderReadsTheTextShown) {
  THILabel readout(host.get(), {.bounds = {.width = 176, .height = 35}, .font = kReadoutFont,
                                .align = TextAlign::center, .staticEdge = true});
  call(readout.doText, TData("245"));
  call(readout.doText, TData("Режим 1"_cp));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(readout.widget());
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::StaticText);
  EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8("Режим 1"));
}

}  // namespace
}  // namespace lotrix
