#pragma once
// Fonts as the controls are designed with them: face, size in points, style.
// A size in points becomes a character height in pixels by the rule
// (points * vertical DPI + 36) / 72, truncated toward zero: 13 px for 10 pt at
// 96 DPI. The colour of the text is the widget's business (its palette).

#include <QFont>
#include <string_view>

namespace lotrix {

struct FontSpec {
  std::string_view face;  // Windows-1251
  int points = 8;
  bool bold = false;
  bool italic = false;
};

// The character height in pixels of a font of `points` at `dpi`.
int fontPixelHeight(int points, int dpi);

// The vertical logical DPI of the primary screen, rounded to whole dots the
// way the system reports it; 96 without a screen.
int screenDpiY();

// The face is looked up by name; fontconfig picks the nearest installed face
// when the named one is missing.
QFont makeFont(const FontSpec& wanted, int dpi);
QFont makeFont(const FontSpec& wanted);  // at the screen's DPI

}  // namespace lotrix
