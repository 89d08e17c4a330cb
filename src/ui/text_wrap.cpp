#include "text_wrap.h"

#include <algorithm>

namespace lotrix {
namespace {

constexpr QChar kBlank = u' ';

// The lines of `text` cut at line feeds; a CR before the LF belongs to the
// break.
QStringList paragraphs(const QString& text) {
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
  }
  return lines;
}

void wrapParagraph(const QString& text, const QFontMetrics& metrics, int width,
                   QStringList& lines) {
  qsizetype start = 0;
  const qsizetype size = text.size();
  while (true) {
    const QString rest = text.mid(start);
    if (metrics.horizontalAdvance(rest) <= width) {
      lines.append(rest);
      return;
    }
    // The last blank before which the line still fits; blanks leading the
    // line are no break.
    qsizetype firstWordEnd = start;
    while (firstWordEnd < size && text[firstWordEnd] == kBlank) ++firstWordEnd;
    qsizetype breakAt = -1;
    for (qsizetype p = text.indexOf(kBlank, firstWordEnd); p >= 0; p = text.indexOf(kBlank, p + 1)) {
      if (metrics.horizontalAdvance(text.mid(start, p - start)) > width) break;
      breakAt = p;
    }
    if (breakAt < 0) {
      // The first word alone is too wide: it takes the line, cut off.
      breakAt = text.indexOf(kBlank, firstWordEnd);
      if (breakAt < 0) {
        lines.append(rest);
        return;
      }
    }
    // Blanks that end the line before the break do not count either.
    qsizetype lineEnd = breakAt;
    while (lineEnd > firstWordEnd && text[lineEnd - 1] == kBlank) --lineEnd;
    lines.append(text.mid(start, lineEnd - start));
    start = breakAt;
    while (start < size && text[start] == kBlank) ++start;
    if (start >= size) return;
  }
}

}  // namespace

QStringList wrapAtBlanks(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  for (const QString& paragraph : paragraphs(text)) wrapParagraph(paragraph, metrics, width, lines);
  return lines;
}

QSize unwrappedTextSize(const QString& text, const QFontMetrics& metrics) {
  const QStringList lines = paragraphs(text);
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  return QSize(width, static_cast<int>(lines.size()) * metrics.height());
}

}  // namespace lotrix
