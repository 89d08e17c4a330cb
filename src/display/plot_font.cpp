#include "plot_font.h"

#include <QFontMetrics>

#include "ui/text.h"

namespace lotrix {

QFont cellHeightFont(const PlotFont& wanted) {
  QFont font(toQString(wanted.face));
  font.setBold(wanted.bold);
  font.setItalic(wanted.italic);
  font.setStyleStrategy(QFont::NoAntialias);
  // The cell of a face is taller than its em, by an amount that differs from
  // face to face: step down from the cell height until the cell fits.
  for (int pixels = wanted.cellHeight > 1 ? wanted.cellHeight : 1; pixels >= 1; --pixels) {
    font.setPixelSize(pixels);
    if (pixels == 1 || QFontMetrics(font).height() <= wanted.cellHeight) break;
  }
  return font;
}

}  // namespace lotrix
