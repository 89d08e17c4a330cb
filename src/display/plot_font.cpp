#include "plot_font.h"

#include <QFontMetrics>

#include "ui/fonts.h"

namespace lotrix {

QFont plotLabelFont(const PlotFont& wanted, int dpi) {
  const auto at = [&](int points) {
    QFont font = makeFont({.face = wanted.face, .points = points, .bold = wanted.bold,
                           .italic = wanted.italic},
                          dpi);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
  };
  QFont font = at(kPlotLabelSmallestPoints);
  // Larger cells than the smallest size's take the largest size that fits.
  for (int points = kPlotLabelSmallestPoints + 1; points <= 72; ++points) {
    QFont larger = at(points);
    if (QFontMetrics(larger).height() > wanted.cellHeight) break;
    font = larger;
  }
  return font;
}

}  // namespace lotrix
