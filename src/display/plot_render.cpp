#include "plot_render.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/tdata.h"
#include "plot_font.h"
#include "plot_raster.h"

namespace lotrix {
namespace {

// Rounds to the nearest integer, halves to even (the default rounding mode).
double round(double value) { return std::nearbyint(value); }

// Mapped coordinates far outside every surface are pulled in to this
// distance, so the pixel arithmetic stays in range; the visible part of a
// segment does not change by it.
constexpr double kFar = 1e8;

std::int64_t pixel(double rounded) {
  if (std::isnan(rounded)) return static_cast<std::int64_t>(-kFar);
  return static_cast<std::int64_t>(std::clamp(rounded, -kFar, kFar));
}

struct Ranges {
  double xMin = 0.0;
  double xMax = 0.0;
  double yMin = 0.0;
  double yMax = 0.0;
};

// Fixed bounds as set; an automatic one (exactly 0) takes the extreme
// coordinate of all samples of all lines, or 0 when there is no sample.
Ranges ranges(const PlotLook& look, std::span<const PlotLineView> lines) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  double xLow = inf, xHigh = -inf, yLow = inf, yHigh = -inf;
  bool any = false;
  for (const PlotLineView& line : lines) {
    for (const PlotSample& s : line.samples) {
      any = true;
      xLow = std::min(xLow, s.x);
      xHigh = std::max(xHigh, s.x);
      yLow = std::min(yLow, s.y);
      yHigh = std::max(yHigh, s.y);
    }
  }
  const auto bound = [any](double setting, double extreme) {
    if (setting != 0.0) return setting;
    return any ? extreme : 0.0;
  };
  return {bound(look.xRange.min, xLow), bound(look.xRange.max, xHigh), bound(look.yRange.min, yLow),
          bound(look.yRange.max, yHigh)};
}

struct Label {
  QPoint topLeft;
  QString text;
};

QString labelOf(double value) { return QString::fromStdString(plotLabelText(value)); }

}  // namespace

QColor plotColor(std::uint32_t value, const QPalette& palette) {
  if (value == kColorAppWorkspace) return palette.color(QPalette::Active, QPalette::Mid);
  return toQColor(value, palette);
}

PlotLook makePlotLook(const PlotterSettings& settings, const QPalette& palette) {
  PlotLook look;
  look.background = plotColor(settings.background, palette);
  look.grid = plotColor(settings.gridColor, palette);
  look.gridStyle = settings.gridStyle;
  look.frame = plotColor(settings.frameColor, palette);
  look.label = plotColor(settings.labelColor, palette);
  look.labelFont = cellHeightFont(settings.labelFont);
  look.gridX = settings.gridX;
  look.gridY = settings.gridY;
  look.xRange = settings.xRange;
  look.yRange = settings.yRange;
  look.margins = settings.margins;
  return look;
}

std::string plotLabelText(double value) { return realToString(round(value * 100.0) / 100.0); }

void renderPlot(QImage& surface, const PlotLook& look, std::span<const PlotLineView> lines) {
  if (surface.format() != QImage::Format_RGB32) {
    surface = QImage(surface.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  }
  const int w = surface.width();
  const int h = surface.height();
  const PlotMargins& m = look.margins;
  surface.fill(look.background);
  PlotRaster raster(surface);

  const int left = m.left;
  const int top = m.top;
  const int pw = w - m.left - m.right;
  const int ph = h - m.top - m.bottom;
  const int right = w - m.right;    // first column right of the plot area
  const int bottom = h - m.bottom;  // first row below the plot area

  const Ranges r = ranges(look, lines);
  double dx = r.xMax - r.xMin;
  double dy = r.yMax - r.yMin;
  if (dx == 0.0) dx = 1.0;
  if (dy == 0.0) dy = 1.0;

  const int gridX = std::max(look.gridX, 1);
  const int gridY = std::max(look.gridY, 1);
  const QRgb grid = look.grid.rgb();
  const QFontMetrics metrics(look.labelFont, &surface);
  std::vector<Label> labels;

  // Sample axis: a grid line and a label per division, the first label at
  // the left end without a grid line.
  {
    const double valueStep = dx / gridX;
    const double pixelStep = std::max(static_cast<double>(pw) / gridX, 1.0);
    const bool withLabels = pixelStep > 10.0;
    double value = r.xMin;
    if (withLabels) labels.push_back({QPoint(left - 2, bottom + 1), labelOf(value)});
    for (int k = 1;; ++k) {
      const double x = left + k * pixelStep;
      if (!(x < right + 1)) break;
      const std::int64_t column = pixel(round(x));
      raster.line(column, top, column, bottom, grid, look.gridStyle);
      value += valueStep;
      if (withLabels) {
        QString text = labelOf(value);
        const int centred = static_cast<int>(column) - metrics.horizontalAdvance(text) / 2;
        labels.push_back({QPoint(centred, bottom + 1), std::move(text)});
      }
    }
  }

  // Value axis: from the bottom up, a label per division, a grid line for
  // every one but the bottom.
  {
    const double valueStep = dy / gridY;
    const double pixelStep = std::max(static_cast<double>(ph) / gridY, 1.0);
    const bool withLabels = pixelStep > 12.0;
    double value = r.yMin;
    for (double y = bottom; y > top - 1; y -= pixelStep) {
      const std::int64_t row = pixel(round(y));
      if (value != r.yMin) raster.line(left, row, right, row, grid, look.gridStyle);
      if (withLabels) {
        QString text = labelOf(value);
        const QPoint topLeft(left - 4 - metrics.horizontalAdvance(text),
                             static_cast<int>(row) - metrics.height() / 2);
        labels.push_back({topLeft, std::move(text)});
      }
      value += valueStep;
    }
  }

  // The labels lie outside the plot area, clear of grid, lines and frame.
  if (!labels.empty()) {
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(look.labelFont);
    painter.setPen(look.label);
    for (const Label& label : labels) {
      painter.drawText(label.topLeft + QPoint(0, metrics.ascent()), label.text);
    }
  }

  // The lines, cut off at the plot area.
  if (pw > 0 && ph > 0) {
    raster.setClip(QRect(left, top, pw, ph));
    for (const PlotLineView& line : lines) {
      const QRgb color = line.color.rgb();
      bool first = true;
      std::int64_t px = 0, py = 0;
      for (const PlotSample& s : line.samples) {
        const std::int64_t x = pixel(round((s.x - r.xMin) * pw / dx)) + left;
        const std::int64_t y = pixel(round(ph - (s.y - r.yMin) * ph / dy)) + top;
        if (!first) raster.line(px, py, x, y, color, PlotPen::kSolid);
        px = x;
        py = y;
        first = false;
      }
    }
    raster.resetClip();
  }

  raster.rectangle(left, top, right, bottom, look.frame.rgb());
}

}  // namespace lotrix
