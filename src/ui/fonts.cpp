/*
 * Turns a FontSpec into a QFont sized in pixels, with the DPI given by the caller or read from the
 * primary screen.
 */
#include "fonts.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "text.h"

namespace lotrix {

// Adding 36, half of 72, rounds to the nearest pixel: 8 pt at 96 DPI gives 804 / 72 = 11.
int fontPixelHeight(int points, int dpi) {
  // Integer division truncates toward zero, as the rule asks.
  return (points * dpi + 36) / 72;
}

int screenDpiY() {
  if (!QGuiApplication::instance()) return 96;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 96;
  const int dpi = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
  return dpi > 0 ? dpi : 96;
}

QFont makeFont(const FontSpec& wanted, int dpi) {
  QFont font(toQString(wanted.face));
  font.setPixelSize(fontPixelHeight(wanted.points, dpi));
  font.setBold(wanted.bold);
  font.setItalic(wanted.italic);
  return font;
}

QFont makeFont(const FontSpec& wanted) { return makeFont(wanted, screenDpiY()); }

}  // namespace lotrix
