#pragma once
// Line breaking of static text: lines break at blanks only (never inside a
// word, never after a hyphen or other punctuation) and at line feeds. A word
// wider than the width stands on a line of its own and is cut off where it
// is drawn. Blanks at the start of the text or of a line feed's line are
// kept; the blanks at a break are dropped.

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace lotrix {

QStringList wrapAtBlanks(const QString& text, const QFontMetrics& metrics, int width);

// Width and height of the text set in lines at its line feeds only.
QSize unwrappedTextSize(const QString& text, const QFontMetrics& metrics);

}  // namespace lotrix
