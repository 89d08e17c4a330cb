#pragma once
// Drawing a graph onto its off-screen surface: background, dotted grid,
// scale labels, the lines cut off at the plot area, and the plot frame.
// Pixel-exact: no antialiasing, integer pixel positions rounded halves to
// even, and lines drawn the platform's way, from their first point up to but
// not including their last.
//
// A surface for a screen with a device pixel ratio s above 1 is s times as
// large and drawn at that scale: margins, steps and label font scaled by s,
// lines round(s) pixels wide. At s = 1 it is the designed drawing, pixel for
// pixel.
//
// Scale labels that would touch their neighbours are thinned out, every
// second one left out until none touch (plot_labels.h); the grid stays.
//
// The drawing comes in layers, so that a surface kept between paints
// (PlotCanvas) can draw the static part once and each new segment once:
// renderPlotBackground(), then drawPlotSegments() for each line in order,
// then drawPlotFrame() over them. renderPlot() does all in one go.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "plot_raster.h"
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
  QFont labelFont;  // at device pixel ratio 1
  int gridX = 10;
  int gridY = 10;
  PlotRange xRange;
  PlotRange yRange;
  PlotMargins margins;

  friend bool operator==(const PlotLook&, const PlotLook&) = default;
};

// System colours come from `palette`. The application-workspace colour has
// no role of its own in Qt: it is the palette's Mid, the grey between the
// button face and the button shadow that the platform's default scheme uses
// for it.
QColor plotColor(std::uint32_t value, const QPalette& palette);
// The label font at `dpi` (see plot_font.h).
PlotLook makePlotLook(const PlotterSettings& settings, const QPalette& palette, int dpi);

// One line as drawn: its colour and its samples in arrival order; a thin
// line is one device pixel wide at every device pixel ratio.
struct PlotLineView {
  QColor color;
  std::span<const PlotSample> samples;
  bool thin = false;
};

// The colour of a reference run's line: the live line's, three fifths of
// the way to the background.
QColor referenceLineColor(const QColor& line, const QColor& background);

// The ranges of both axes at drawing time: fixed bounds as set; an
// automatic one (exactly 0) takes the extreme coordinate of all samples of
// all lines, or 0 when there is no sample.
struct PlotRanges {
  PlotRange x;
  PlotRange y;

  friend bool operator==(const PlotRanges&, const PlotRanges&) = default;
};
PlotRanges plotRanges(const PlotLook& look, std::span<const PlotLineView> lines);

// The size of the surface for a window of `size` at device pixel ratio
// `scale`, at least 1 x 1.
QSize plotSurfaceSize(QSize size, double scale);

// The layers, onto a Format_RGB32 surface of plotSurfaceSize() at `scale`.
// The background layer holds the frame too, which drawPlotFrame() draws
// again over the lines.
void renderPlotBackground(QImage& surface, const PlotLook& look, const PlotRanges& ranges,
                          double scale);
// The segments of `line` that end at its samples from `from` on, into the
// plot area, with the raster's layer as it is set.
void drawPlotSegments(PlotRaster& raster, QSize surface, const PlotLook& look,
                      const PlotRanges& ranges, double scale, const PlotLineView& line,
                      std::size_t from);
void drawPlotFrame(PlotRaster& raster, QSize surface, const PlotLook& look, double scale);

// Paints the whole graph onto `surface` (Format_RGB32; another format is
// replaced by one of the same size), whose size is that of the drawing
// surface; `lines` are drawn in order, later ones over earlier ones.
void renderPlot(QImage& surface, const PlotLook& look, std::span<const PlotLineView> lines,
                double scale = 1.0);

// The text of a scale label: the value rounded to two decimals, written with
// up to 15 significant digits, no exponent and no trailing zeros.
std::string plotLabelText(double value);

// The text of a sample axis label at `value`, its divisions `step` samples
// apart: a whole sample number once a division spans a sample or more
// ("1000", not the "999.9" of a 9999-sample axis cut into 20), else as
// plotLabelText.
std::string plotSampleLabelText(double value, double step);

}  // namespace lotrix
