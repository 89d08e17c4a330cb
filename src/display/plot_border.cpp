/*
 * Computes a graph window's client area and paints the two nested edges around it.
 */
#include "plot_border.h"

#include <qdrawutil.h>

#include <QPainter>

namespace lotrix {

QRect plotClientRect(const QRect& outer) {
  return outer.adjusted(kPlotBorderWidth, kPlotBorderWidth, -kPlotBorderWidth, -kPlotBorderWidth);
}

void drawPlotBorder(QPainter& painter, const QRect& outer, const QPalette& palette,
                    const QColor& face) {
  // Inset by 3, the sunken 2-pixel edge ends exactly where the client area begins, at 5.
  const QRect inner = outer.adjusted(kPlotDialogFrameWidth, kPlotDialogFrameWidth,
                                     -kPlotDialogFrameWidth, -kPlotDialogFrameWidth);
  painter.save();
  // Without this clip the fillRect below would paint over the plot itself.
  painter.setClipRegion(QRegion(outer).subtracted(QRegion(plotClientRect(outer))));
  painter.fillRect(outer, face);
  qDrawWinPanel(&painter, outer, palette, false);  // raised: light and shadow outside
  qDrawWinPanel(&painter, inner, palette, true);   // sunken: shadow and light inside
  painter.restore();
}

}  // namespace lotrix
