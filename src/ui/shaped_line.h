#pragma once
// One line of text laid out (shaped) in a font, kept for drawing, so that a
// label draws a one-line text without shaping it again at every paint.
//
// The lines are shared by font and text: a readout's values come from a
// small set (temperatures in whole degrees, powers in percent), so each
// value is shaped once for the run rather than at every change. At most
// kMaxShapedLines are kept; when that many are, the store starts afresh.
//
// Threads: GUI thread.

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <cstddef>
#include <memory>

namespace lotrix {

struct ShapedLine {
  ShapedLine(const QString& text, const QFont& font);

  QTextLayout layout;  // one line, not wrapped, at (0, 0); draw() it
  int width;           // its advance in whole pixels, as QFontMetrics::horizontalAdvance
  qreal ascent;        // its baseline below its top edge
};

inline constexpr std::size_t kMaxShapedLines = 1024;

// The text laid out in the font, from the store or made and stored. The
// text should hold no line breaks or control characters.
std::shared_ptr<const ShapedLine> shapedLine(const QString& text, const QFont& font);

}  // namespace lotrix
