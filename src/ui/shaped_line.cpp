/*
 * Shapes single lines of text and shares them through a store searched first by font, then by
 * text. A new line is built only when the store has none. Callers hold shared pointers, so a line
 * in use survives the emptying of the store.
 */
#include "shaped_line.h"

#include <QHash>
#include <QTextOption>
#include <algorithm>
#include <utility>
#include <vector>

namespace lotrix {
namespace {

struct Store {
  std::vector<std::pair<QFont, QHash<QString, std::shared_ptr<const ShapedLine>>>> byFont;
  // Counts the lines of all fonts together; the limit applies to this sum.
  std::size_t size = 0;
};

// Never destroyed: the layouts hold fonts, which must not outlive the
// application object's font database in an orderly exit.
Store& store() {
  static Store* const s = new Store;
  return *s;
}

}  // namespace

ShapedLine::ShapedLine(const QString& text, const QFont& font) : layout(text, font) {
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);  // keeps the shaped glyphs for drawing
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // A column count equal to the text's length takes the whole text into this one line without a
  // pixel width.
  line.setNumColumns(static_cast<int>(text.size()));
  layout.endLayout();
  width = qRound(line.horizontalAdvance());
  ascent = line.ascent();
}

std::shared_ptr<const ShapedLine> shapedLine(const QString& text, const QFont& font) {
  Store& s = store();
  auto fontLines = std::find_if(s.byFont.begin(), s.byFont.end(),
                                [&font](const auto& entry) { return entry.first == font; });
  if (fontLines == s.byFont.end()) {
    s.byFont.emplace_back(font, QHash<QString, std::shared_ptr<const ShapedLine>>());
    // Adding an entry may move the vector's storage, so the iterator is taken afresh.
    fontLines = s.byFont.end() - 1;
  }
  if (auto found = fontLines->second.constFind(text); found != fontLines->second.constEnd()) {
    return found.value();
  }
  if (s.size >= kMaxShapedLines) {
    // Empties the hashes but keeps the font entries, so fontLines stays valid for the insert
    // below. With 1024 lines stored, the next new text leaves a store of one.
    for (auto& entry : s.byFont) entry.second.clear();
    s.size = 0;
  }
  auto line = std::make_shared<const ShapedLine>(text, font);
  fontLines->second.insert(text, line);
  ++s.size;
  return line;
}

}  // namespace lotrix
