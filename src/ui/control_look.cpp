/*
 * Applies geometry, font and palette colours to a widget its caller has already created; the three
 * functions do not depend on each other's order.
 */
#include "control_look.h"

#include <QWidget>

#include "colors.h"

namespace lotrix {

void placeControl(QWidget* control, const Bounds& bounds) {
  control->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
}

void setControlFont(QWidget* control, const FontSpec& font) {
  // An empty face leaves the control's font as it was, size and style included.
  if (!font.face.empty()) control->setFont(makeFont(font));
}

void setControlColors(QWidget* control, std::uint32_t textColor, QPalette::ColorRole textRole,
                      std::uint32_t background, QPalette::ColorRole backgroundRole) {
  // Starting from the control's present palette keeps the colours of the other roles.
  QPalette palette = control->palette();
  const QColor text = toQColor(textColor, palette);
  const QColor back = toQColor(background, palette);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, textRole, text);
    palette.setColor(group, backgroundRole, back);
  }
  // A disabled control takes the style's disabled look.
  control->setPalette(palette);
}

}  // namespace lotrix
