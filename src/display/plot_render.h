#pragma once
// Drawing a graph onto its off-screen surface: background, dotted grid,
// scale labels, the lines cut off at the plot area, and the plot frame.
// Pixel-exact: no antialiasing, integer pixel positions rounded halves to
// even, and lines drawn the platform's way, from their first point up to but
// not including their last.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <span>
#include <string>

#include "plot_sample.h"
#include "plot_settings.h"

namespace lotrix {

// The settings of a graph resolved for drawing.
struct PlotLook {
  QColor background;
  QColor grid;
  PlotPen gridStyle = PlotPen::kDot;
  QColor frame;
  QColor label;
  QFont labelFont;
  int gridX = 10;
  int gridY = 10;
  PlotRange xRange;
  PlotRange yRange;
  PlotMargins margins;
};

// System colours come from `palette`. The application-workspace colour has
// no role of its own in Qt: it is the palette's Mid, the grey between the
// button face and the button shadow that the platform's default scheme uses
// for it.
QColor plotColor(std::uint32_t value, const QPalette& palette);
PlotLook makePlotLook(const PlotterSettings& settings, const QPalette& palette);

// One line as drawn: its colour and its samples in arrival order.
struct PlotLineView {
  QColor color;
  std::span<const PlotSample> samples;
};

// Paints the whole graph onto `surface` (Format_RGB32; another format is
// replaced by one of the same size), whose size is that of the drawing
// surface; `lines` are drawn in order, later ones over earlier ones.
void renderPlot(QImage& surface, const PlotLook& look, std::span<const PlotLineView> lines);

// The text of a scale label: the value rounded to two decimals, written with
// up to 15 significant digits, no exponent and no trailing zeros.
std::string plotLabelText(double value);

}  // namespace lotrix
