/*
 * Checks how design values turn into Qt ones: font sizes in points into pixel heights,
 * Windows-1251 text into QString and back, and colour numbers into QColor. The colour tests read
 * the application's palette, which supplies the system colours.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>

#include "core/cp1251.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/text.h"

namespace lotrix {
namespace {

TEST(FontPixelHeight, FollowsTheDesignRuleTruncatingTowardZero) {
  struct Case {
    int points, dpi, pixels;
  };
  // Points times dpi over 72, taken to the nearest pixel: 10 at 96 is 13.33 and gives 13, 8 at 96
  // is 10.67 and gives 11.
  for (const Case& c : {Case{10, 96, 13}, Case{8, 96, 11}, Case{9, 96, 12}, Case{12, 96, 16},
                        Case{10, 120, 17}, Case{8, 144, 16}, Case{1, 96, 1}}) {
    EXPECT_EQ(fontPixelHeight(c.points, c.dpi), c.pixels) << c.points << " pt at " << c.dpi;
  }
}

TEST(MakeFont, SetsFacePixelHeightAndStyle) {
  const QFont plain = makeFont({.face = "MS Sans Serif"_cp, .points = 10}, 96);
  EXPECT_EQ(plain.family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(plain.pixelSize(), 13);
  EXPECT_FALSE(plain.bold());
  EXPECT_FALSE(plain.italic());

  const QFont styled =
      makeFont({.face = "Times New Roman"_cp, .points = 12, .bold = true, .italic = true}, 120);
  EXPECT_EQ(styled.pixelSize(), 20);
  EXPECT_TRUE(styled.bold());
  EXPECT_TRUE(styled.italic());

  // At the screen's DPI by default.
  EXPECT_EQ(makeFont({.face = "Tahoma"_cp, .points = 8}).pixelSize(),
            fontPixelHeight(8, screenDpiY()));
}

TEST(TextBoundary, ConvertsWindows1251ToQtAndBack) {
  constexpr std::string_view stop = "СТОП"_cp;
  ASSERT_EQ(stop, "\xD1\xD2\xCE\xCF");
  EXPECT_EQ(toQString(stop), QString::fromUtf8("СТОП"));
  EXPECT_EQ(toCp1251(QString::fromUtf8("СТОП")), stop);

  // Every byte but the unassigned 0x98 survives the round trip, NUL included.
  std::string all;
  // Built byte by byte, as a plain string literal would end at the NUL. 0x98 is left out because
  // it turns into U+FFFD and could not come back as itself.
  for (int b = 0; b < 256; ++b) {
    if (b != 0x98) all.push_back(static_cast<char>(b));
  }
  EXPECT_EQ(toCp1251(toQString(all)), all);

  EXPECT_EQ(toQString("\x98"), QString(QChar(0xFFFD)));
  EXPECT_EQ(toCp1251(QString::fromUtf8("a\u4E2Db")), "a?b");  // outside the code page
}

TEST(DesignColours, RgbValuesAndSystemColours) {
  const QPalette palette = QApplication::palette();
  EXPECT_EQ(toQColor(255, palette), QColor(255, 0, 0));
  EXPECT_EQ(toQColor(0xFF0000, palette), QColor(0, 0, 255));
  // Red sits in the lowest byte: 15780518 is 0xF0CAA6, so red is 0xA6 = 166, green 0xCA = 202 and
  // blue 0xF0 = 240.
  EXPECT_EQ(toQColor(15780518, palette), QColor(166, 202, 240));
  // The graph lines' settings of the design, as the helper writes them.
  EXPECT_EQ(rgbColor(255, 0, 0), 255u);
  EXPECT_EQ(rgbColor(0, 0, 255), 0xFF0000u);
  EXPECT_EQ(rgbColor(255, 0, 255), 0xFF00FFu);
  EXPECT_EQ(rgbColor(166, 202, 240), 0xF0CAA6u);
  // A system colour is looked up in the palette passed in, so its result follows the style.
  EXPECT_EQ(toQColor(kColorButtonFace, palette), palette.color(QPalette::Button));
  EXPECT_EQ(toQColor(kColorInfoBackground, palette), palette.color(QPalette::ToolTipBase));
}

}  // namespace
}  // namespace lotrix
