#include "plot_font.h"

#include <QFontMetrics>

#include "ui/text.h"

namespace lotrix {

QFont cellHeightFont(const PlotFont& spec) {
  QFont font(toQString(spec.face));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setStyleStrategy(QFont::NoAntialias);
  // The cell of a face is taller than its em, by an amount that differs from
  // face to face: step down from the cell height until the cell fits.
  for (int pixels = spec.cellHeight > 1 ? spec.cellHeight : 1; pixels >= 1; --pixels) {
    font.setPixelSize(pixels);
    if (pixels == 1 || QFontMetrics(font).height() <= spec.cellHeight) break;
  }
  return font;
}

}  // namespace lotrix
