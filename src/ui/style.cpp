#include "style.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace lotrix {

void installDesignStyle() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
    QApplication::setStyle(style);  // the application takes ownership
    // The desktop theme's palette would otherwise win over the style's.
    QApplication::setPalette(style->standardPalette());
  }
}

}  // namespace lotrix
