#include "fonts.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "text.h"

namespace lotrix {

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

QFont makeFont(const FontSpec& spec, int dpi) {
  QFont font(toQString(spec.face));
  font.setPixelSize(fontPixelHeight(spec.points, dpi));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  return font;
}

QFont makeFont(const FontSpec& spec) { return makeFont(spec, screenDpiY()); }

}  // namespace lotrix
