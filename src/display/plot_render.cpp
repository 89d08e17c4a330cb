/*
 * Turns a graph's look and samples into pixels, layer by layer. plotRanges() settles the ends of
 * both axes first; the same ranges, surface size and scale must then go to each layer, because
 * each works out its geometry anew from them. The background comes first since it fills the whole
 * surface, the segments follow line by line, and the frame goes over them; renderPlot() runs this
 * order in one call.
 */
#include "plot_render.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/tdata.h"
#include "plot_font.h"
#include "plot_labels.h"

namespace lotrix {
namespace {

// Rounds to the nearest integer, halves to even (the default rounding mode).
double round(double value) { return std::nearbyint(value); }

// Mapped coordinates far outside every surface are pulled in to this
// distance, so the pixel arithmetic stays in range; the visible part of a
// segment does not change by it.
constexpr double kFar = 1e8;

// The clamp comes before the cast because a double outside the integer's range has no defined
// conversion. NaN would pass through the clamp unchanged, so it is caught first and lands far left
// of or far above the plot area.
std::int64_t pixel(double rounded) {
  if (std::isnan(rounded)) return static_cast<std::int64_t>(-kFar);
  return static_cast<std::int64_t>(std::clamp(rounded, -kFar, kFar));
}

// Halves go away from zero here, unlike in round(): 3 at a scale of 1.5 is 4.5 and becomes 5,
// where round() would give 4.
int scaled(double value, double scale) { return static_cast<int>(std::lround(value * scale)); }

// The plot area of a surface, in its pixels: columns left to right - 1,
// rows top to bottom - 1.
struct Geometry {
  int left = 0;
  int top = 0;
  int right = 0;   // first column right of the plot area
  int bottom = 0;  // first row below the plot area
  int pen = 1;     // line width
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// Right and bottom are measured from the far edges, so margins wider than the surface give a width
// or height of zero or less, which callers have to expect. The pen is 1 at a scale of 1.25 and 2
// at 1.5.
Geometry geometryOf(QSize surface, const PlotMargins& m, double scale) {
  Geometry g;
  g.left = scaled(m.left, scale);
  g.top = scaled(m.top, scale);
  g.right = surface.width() - scaled(m.right, scale);
  g.bottom = surface.height() - scaled(m.bottom, scale);
  g.pen = std::max(1, scaled(1, scale));
  return g;
}

// DX and DY: each replaced by 1 when exactly 0.
double spanOf(double low, double high) {
  const double span = high - low;
  return span == 0.0 ? 1.0 : span;
}

QString labelOf(double value) { return QString::fromStdString(plotLabelText(value)); }
QString sampleLabelOf(double value, double step) {
  return QString::fromStdString(plotSampleLabelText(value, step));
}

}  // namespace

QColor plotColor(std::uint32_t value, const QPalette& palette) {
  if (value == kColorAppWorkspace) return palette.color(QPalette::Active, QPalette::Mid);
  return toQColor(value, palette);
}

QColor referenceLineColor(const QColor& line, const QColor& background) {
  // Integer arithmetic, cut off toward zero: 0 toward 255 gives 153, and 255 toward 0 gives 255 -
  // 153 = 102.
  const auto mix = [](int from, int to) { return from + (to - from) * 3 / 5; };
  return QColor(mix(line.red(), background.red()), mix(line.green(), background.green()),
                mix(line.blue(), background.blue()));
}

PlotLook makePlotLook(const PlotterSettings& settings, const QPalette& palette, int dpi) {
  PlotLook look;
  look.background = plotColor(settings.background, palette);
  look.grid = plotColor(settings.gridColor, palette);
  look.gridStyle = settings.gridStyle;
  look.frame = plotColor(settings.frameColor, palette);
  look.label = plotColor(settings.labelColor, palette);
  look.labelFont = plotLabelFont(settings.labelFont, dpi);
  look.gridX = settings.gridX;
  look.gridY = settings.gridY;
  look.xRange = settings.xRange;
  look.yRange = settings.yRange;
  look.margins = settings.margins;
  return look;
}

PlotRanges plotRanges(const PlotLook& look, std::span<const PlotLineView> lines) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  double xLow = inf, xHigh = -inf, yLow = inf, yHigh = -inf;
  bool any = false;
  const bool automatic = look.xRange.min == 0.0 || look.xRange.max == 0.0 ||
                         look.yRange.min == 0.0 || look.yRange.max == 0.0;
  if (automatic) {
    for (const PlotLineView& line : lines) {
      for (const PlotSample& s : line.samples) {
        any = true;
        // The running extreme stands first in each call: std::min and std::max return their first
        // argument when the comparison fails, so a NaN is passed over.
        xLow = std::min(xLow, s.x);
        xHigh = std::max(xHigh, s.x);
        yLow = std::min(yLow, s.y);
        yHigh = std::max(yHigh, s.y);
      }
    }
  }
  // Without a sample the extremes are still infinite, so an automatic bound becomes 0. If that
  // leaves both ends equal, spanOf() gives the mapping a span of 1.
  const auto bound = [any](double setting, double extreme) {
    if (setting != 0.0) return setting;
    return any ? extreme : 0.0;
  };
  return {.x = {bound(look.xRange.min, xLow), bound(look.xRange.max, xHigh)},
          .y = {bound(look.yRange.min, yLow), bound(look.yRange.max, yHigh)}};
}

QSize plotSurfaceSize(QSize size, double scale) {
  return QSize(scaled(size.width(), scale), scaled(size.height(), scale)).expandedTo(QSize(1, 1));
}

// Exact halves go to the even hundredth: 0.125 gives 12.5, then 12, and reads 0.12.
std::string plotLabelText(double value) { return realToString(round(value * 100.0) / 100.0); }

std::string plotSampleLabelText(double value, double step) {
  return plotLabelText(step >= 1.0 ? round(value) : value);
}

void renderPlotBackground(QImage& surface, const PlotLook& look, const PlotRanges& r,
                          double scale) {
  const Geometry g = geometryOf(surface.size(), look.margins, scale);
  surface.fill(look.background);
  PlotRaster raster(surface);
  raster.setWidth(g.pen);

  const double dx = spanOf(r.x.min, r.x.max);
  const double dy = spanOf(r.y.min, r.y.max);
  const int gridX = std::max(look.gridX, 1);
  const int gridY = std::max(look.gridY, 1);
  const QRgb grid = look.grid.rgb();
  QFont font = look.labelFont;
  // pixelSize() is -1 for a font sized in points; such a font stays as it is.
  if (scale != 1.0 && font.pixelSize() > 0) font.setPixelSize(std::max(1, scaled(font.pixelSize(), scale)));
  const QFontMetrics metrics(font, &surface);
  std::vector<PlotLabel> sampleLabels;
  std::vector<PlotLabel> valueLabels;

  // Sample axis: a grid line and a label per division, the first label at
  // the left end without a grid line.
  {
    const double valueStep = dx / gridX;
    // The lower bound of one scaled pixel makes the loop below advance and end even where the
    // margins leave no width.
    const double pixelStep = std::max(static_cast<double>(g.width()) / gridX, scale);
    const bool withLabels = pixelStep > 10.0 * scale;
    double value = r.x.min;
    if (withLabels) {
      sampleLabels.push_back(makePlotLabel(QPoint(g.left - scaled(2, scale), g.bottom + scaled(1, scale)),
                                           sampleLabelOf(value, valueStep), metrics));
    }
    for (int k = 1;; ++k) {
      const double x = g.left + k * pixelStep;
      // The extra pixel admits the division at g.right itself: with left 30, right 330 and 10
      // divisions, k = 10 gives 330 and passes, while k = 11 gives 360 and ends the loop.
      if (!(x < g.right + scale)) break;
      const std::int64_t column = pixel(round(x));
      raster.line(column, g.top, column, g.bottom, grid, look.gridStyle);
      value += valueStep;
      if (withLabels) {
        QString text = sampleLabelOf(value, valueStep);
        const int centred =
            static_cast<int>(column) + g.pen / 2 - metrics.horizontalAdvance(text) / 2;
        sampleLabels.push_back(
            makePlotLabel(QPoint(centred, g.bottom + scaled(1, scale)), std::move(text), metrics));
      }
    }
  }

  // Value axis: from the bottom up, a label per division, a grid line for
  // every one but the bottom.
  {
    const double valueStep = dy / gridY;
    const double pixelStep = std::max(static_cast<double>(g.height()) / gridY, scale);
    const bool withLabels = pixelStep > 12.0 * scale;
    double value = r.y.min;
    // The extra pixel admits the top edge: with bottom 210, top 10 and a step of 20, y runs 210,
    // 190 and so on to 10, eleven positions for ten divisions.
    for (double y = g.bottom; y > g.top - scale; y -= pixelStep) {
      const std::int64_t row = pixel(round(y));
      if (value != r.y.min) raster.line(g.left, row, g.right, row, grid, look.gridStyle);
      if (withLabels) {
        QString text = labelOf(value);
        const QPoint topLeft(g.left - scaled(4, scale) - metrics.horizontalAdvance(text),
                             static_cast<int>(row) + g.pen / 2 - metrics.height() / 2);
        valueLabels.push_back(makePlotLabel(topLeft, std::move(text), metrics));
      }
      value += valueStep;
    }
  }

  // Labels that would run together are thinned out: on one line a blank's
  // width between them, one above another a free row.
  thinOutTouchingLabels(sampleLabels, metrics.horizontalAdvance(QLatin1Char(' ')));
  thinOutTouchingLabels(valueLabels, g.pen);

  // The labels lie outside the plot area, clear of grid, lines and frame.
  if (!sampleLabels.empty() || !valueLabels.empty()) {
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(look.label);
    for (const std::vector<PlotLabel>* axis : {&sampleLabels, &valueLabels}) {
      for (const PlotLabel& label : *axis) {
        // drawText() takes the baseline, whereas topLeft is the corner of the line box, hence the
        // added ascent.
        painter.drawText(label.topLeft + QPoint(0, metrics.ascent()), label.text);
      }
    }
  }

  // Drawn after the grid, whose lines start on the frame's own left column and top row and would
  // otherwise leave their dots in it.
  raster.rectangle(g.left, g.top, g.right, g.bottom, look.frame.rgb());
}

// `from` can be the number of samples already drawn: with 8 samples and from = 5 the segments 4-5,
// 5-6 and 6-7 are added. 0 and 1 both draw the whole line, and a value at or past the sample count
// draws nothing. The ranges have to be those of the background, or line and scale disagree.
void drawPlotSegments(PlotRaster& raster, QSize surface, const PlotLook& look,
                      const PlotRanges& r, double scale, const PlotLineView& line,
                      std::size_t from) {
  const Geometry g = geometryOf(surface, look.margins, scale);
  const int pw = g.width();
  const int ph = g.height();
  if (pw <= 0 || ph <= 0) return;
  const double dx = spanOf(r.x.min, r.x.max);
  const double dy = spanOf(r.y.min, r.y.max);
  const auto column = [&](const PlotSample& s) { return pixel(round((s.x - r.x.min) * pw / dx)) + g.left; };
  // Rows grow downward, so the value is taken off the height: with a range of 0 to 10 and ph =
  // 100, y = 10 gives g.top and y = 0 gives g.bottom, the first row below the area.
  const auto row = [&](const PlotSample& s) { return pixel(round(ph - (s.y - r.y.min) * ph / dy)) + g.top; };

  raster.setClip(QRect(g.left, g.top, pw, ph));
  raster.setWidth(line.thin ? 1 : g.pen);
  const QRgb color = line.color.rgb();
  const std::span<const PlotSample> samples = line.samples;
  // Each segment runs from the sample before it; the first sample only
  // places the pen.
  std::size_t k = std::max<std::size_t>(from, 1);
  if (k < samples.size()) {
    std::int64_t px = column(samples[k - 1]), py = row(samples[k - 1]);
    for (; k < samples.size(); ++k) {
      const std::int64_t x = column(samples[k]);
      const std::int64_t y = row(samples[k]);
      // The raster leaves out a segment's end point, which the next segment then draws as its
      // start. Two samples that fall on the same pixel draw nothing.
      raster.line(px, py, x, y, color, PlotPen::kSolid);
      px = x;
      py = y;
    }
  }
  raster.resetClip();
}

void drawPlotFrame(PlotRaster& raster, QSize surface, const PlotLook& look, double scale) {
  const Geometry g = geometryOf(surface, look.margins, scale);
  // Set again because a thin line leaves the raster's width at 1.
  raster.setWidth(g.pen);
  raster.rectangle(g.left, g.top, g.right, g.bottom, look.frame.rgb());
}

void renderPlot(QImage& surface, const PlotLook& look, std::span<const PlotLineView> lines,
                double scale) {
  if (surface.format() != QImage::Format_RGB32) {
    surface = QImage(surface.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  }
  const PlotRanges ranges = plotRanges(look, lines);
  renderPlotBackground(surface, look, ranges, scale);
  // Made only now because it keeps a raw pointer to the pixels, and the surface may have been
  // replaced above. It needs no owner map, since the lines are drawn in order.
  PlotRaster raster(surface);
  for (const PlotLineView& line : lines) {
    drawPlotSegments(raster, surface.size(), look, ranges, scale, line, 0);
  }
  drawPlotFrame(raster, surface.size(), look, scale);
}

}  // namespace lotrix
