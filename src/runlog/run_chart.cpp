/*
 * Paints one soldering run into a QImage of fixed size. makeRunChartLook() first takes the colours
 * and the value axis from the window's graph; renderRunChart() then works from that look and the
 * run's data alone, without a widget. The time axis comes from runTimeAxis(), renderPlot() draws
 * the lines, and a painter opened afterwards lays the limits, text box, title, legend, stop marks
 * and axis titles over them. Marks and lines agree only while both use the same margins and axis
 * ranges.
 */
#include "runlog/run_chart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "display/plot_lines.h"
#include "display/plotter.h"

namespace lotrix {
namespace {

// Places of the plot area and the texts around it.
constexpr PlotMargins kMargins{.left = 90, .right = 40, .top = 100, .bottom = 75};
constexpr int kLabelCellHeight = 16;
// A picture has no screen: its texts are sized for the common 96 DPI.
constexpr int kPictureDpi = 96;
constexpr int kMaxDivisions = 20;

// The sample axis starts at the run's first record. A bound of exactly 0
// would follow the samples, as the value axis' 0.001 in the window avoids.
constexpr double kTimeAxisStart = 1e-9;

// In the order of the line arrays in RunChart and RunChartLook: one index picks the samples, the
// colour and the name, so a change of order must reach all three.
const std::array<QString, kRunChartLines> kLegend = {
    QStringLiteral("Термопара, °C"),
    QStringLiteral("Нижний нагреватель, °C"),
    QStringLiteral("Мощность верхнего нагревателя, %"),
    QStringLiteral("Мощность нижнего нагревателя, %"),
};
const QString kTimeTitle = QStringLiteral("Время от начала пайки, с");
const QString kValueTitle = QStringLiteral("Температура, °C; мощность, %");
const QString kStopMarkText = QStringLiteral("СТОП");
const QColor kStopMarkColor(255, 0, 0);

QFont sized(QFont font, int pixels, bool bold) {
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The window's marks over the plot area: the peak band, the liquidus line,
// the figures' box in the area's upper left corner.
// Lines of text in a box at the plot's top left.
void drawTextBox(QPainter& painter, const QStringList& lines, const QRect& area, const QFont& font) {
  painter.save();
  painter.setFont(font);
  const QFontMetrics metrics(font);
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  const int lineHeight = metrics.height();
  // The text keeps 8 pixels from the box's sides and 5 from its top and bottom, hence the 16 and
  // the 10.
  const QRect box(area.left() + 10, area.top() + 10, width + 16, lineHeight * static_cast<int>(lines.size()) + 10);
  painter.fillRect(box, QColor(255, 255, 255, 220));
  painter.setPen(Qt::black);
  painter.drawRect(box);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    painter.drawText(QRect(box.left() + 8, box.top() + 5 + static_cast<int>(i) * lineHeight, width, lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
  }
  painter.restore();
}

void drawWindow(QPainter& painter, const RunChartWindow& window, const QRect& area, const PlotRange& values,
                const QFont& font) {
  // The pixel row of a value, counted up from the area's bottom: on a 0 to 350 axis over 545
  // pixels, 217 is a share of 0.62, so 338 pixels up.
  auto yOf = [&](double value) {
    const double share = (value - values.min) / (values.max - values.min);
    return area.bottom() - static_cast<int>(std::lround(share * area.height()));
  };
  painter.save();
  // Limits may lie outside the value axis; the clip cuts their marks off at the plot's edge until
  // restore() lifts it.
  painter.setClipRect(area);
  if (window.peakHigh) {
    const int top = yOf(*window.peakHigh);
    // With a high limit alone both edges coincide, and the minimum height of 2 pixels keeps the
    // band visible as a line.
    const int bottom = yOf(window.peakLow.value_or(*window.peakHigh));
    painter.fillRect(QRect(area.left(), top, area.width(), std::max(bottom - top, 2)), QColor(255, 140, 0, 60));
  }
  QPen liquidus(QColor(128, 0, 128), 2, Qt::DashLine);
  painter.setPen(liquidus);
  const int y = yOf(window.liquidus);
  painter.drawLine(area.left(), y, area.right(), y);
  painter.setPen(QColor(128, 0, 128));
  painter.setFont(font);
  painter.drawText(QRect(area.right() - 300, y - 20, 294, 18), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Ликвидус %1 °C").arg(window.liquidus));

  drawTextBox(painter, window.lines, area, font);
  painter.restore();
}

}  // namespace

// Takes the smallest listed step that needs at most 20 divisions: 250 s would be 25 steps of 10
// but is 16.7 of 15, so the axis gets 17 divisions and ends at 255 s. A length that is not finite
// or not above 1 s counts as 1 s, so the axis is never empty.
RunTimeAxis runTimeAxis(double seconds) {
  static constexpr double kSteps[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600};
  const double length = std::isfinite(seconds) && seconds > 1.0 ? seconds : 1.0;
  double step = kSteps[std::size(kSteps) - 1];
  for (const double candidate : kSteps) {
    if (length / candidate <= kMaxDivisions) {
      step = candidate;
      break;
    }
  }
  // Past the largest step: whole hours, still at most 20 divisions.
  while (length / step > kMaxDivisions) step += 3600;
  // The 1e-9 keeps a rounding error just above a whole quotient from adding an empty division.
  return {step, static_cast<int>(std::ceil(length / step - 1e-9))};
}

RunChartLook makeRunChartLook(const THIPlotter& graph,
                              const std::array<const THIPlotLines*, kRunChartLines>& lines) {
  const QPalette palette = graph.widget() ? graph.widget()->palette() : QPalette();
  // A copy, so the larger label font does not reach the graph on the screen.
  PlotterSettings settings = graph.settings();
  settings.labelFont.cellHeight = kLabelCellHeight;
  RunChartLook look;
  look.plot = makePlotLook(settings, palette, kPictureDpi);
  for (int i = 0; i < kRunChartLines; ++i) look.lines[i] = plotColor(lines[i]->color(), palette);
  look.textFont = QFont(QStringLiteral("Arial"));
  return look;
}

QImage renderRunChart(const RunChart& chart, const RunChartLook& look) {
  QImage image(kRunChartSize, QImage::Format_RGB32);
  const RunTimeAxis axis = runTimeAxis(chart.seconds);
  PlotLook plot = look.plot;
  plot.margins = kMargins;
  plot.gridX = axis.divisions;
  plot.xRange = {.min = kTimeAxisStart, .max = axis.step * axis.divisions};

  std::vector<PlotLineView> views;
  if (chart.reference) {
    // Goes in before the run's own lines so that they lie over it; its colour derives from the
    // thermocouple's, index 0.
    views.push_back({referenceLineColor(look.lines[0], plot.background), chart.reference->thermocouple, true});
  }
  for (int i = 0; i < kRunChartLines; ++i) views.push_back({look.lines[i], chart.lines[i]});
  renderPlot(image, plot, views);

  const int w = image.width();
  const int h = image.height();
  // What the margins leave of the picture: 1070 by 545 pixels from (90, 100). Marks measured from
  // another rectangle would miss the scales.
  const QRect area(kMargins.left, kMargins.top, w - kMargins.left - kMargins.right,
                   h - kMargins.top - kMargins.bottom);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setPen(Qt::black);

  if (chart.window) drawWindow(painter, *chart.window, area, plot.yRange, sized(look.textFont, 13, false));
  // Both boxes start at the same corner, so these lines are to be empty when a window's box is
  // drawn. The check matters too: an empty list would still paint a small empty box.
  if (chart.reference && !chart.reference->lines.isEmpty()) {
    drawTextBox(painter, chart.reference->lines, area, sized(look.textFont, 13, false));
  }

  painter.setFont(sized(look.textFont, 20, true));
  painter.drawText(QRect(0, 12, w, 30), Qt::AlignHCenter | Qt::AlignVCenter, chart.title);

  // The legend: one swatch in the line's colour and its name per line, in a row.
  const QFont legendFont = sized(look.textFont, 14, false);
  painter.setFont(legendFont);
  const QFontMetrics metrics(legendFont);
  constexpr int kSwatch = 28, kGap = 8, kSpacing = 30;
  int legendWidth = 0;
  for (const QString& name : kLegend) legendWidth += kSwatch + kGap + metrics.horizontalAdvance(name);
  legendWidth += kSpacing * (kRunChartLines - 1);
  int x = (w - legendWidth) / 2;
  const int legendY = 58;
  for (int i = 0; i < kRunChartLines; ++i) {
    painter.fillRect(QRect(x, legendY + 7, kSwatch, 3), look.lines[i]);
    x += kSwatch + kGap;
    painter.drawText(QRect(x, legendY, metrics.horizontalAdvance(kLegend[i]), 18),
                     Qt::AlignLeft | Qt::AlignVCenter, kLegend[i]);
    x += metrics.horizontalAdvance(kLegend[i]) + kSpacing;
  }

  // The guard's stops: a dashed black line across the plot at each moment
  // (the thermocouple's line is red), a red "СТОП" above it.
  painter.setFont(sized(look.textFont, 14, true));
  for (const double at : chart.guardStops) {
    // Where the stop lies on the axis, from 0 to 1: at 100 s of 255 it is 0.392, so 419 pixels
    // right of the area's left edge. A stop off the axis or not finite is left out.
    const double share = (at - plot.xRange.min) / (plot.xRange.max - plot.xRange.min);
    if (!std::isfinite(share) || share < 0.0 || share > 1.0) continue;
    const int stopX = area.left() + static_cast<int>(std::lround(share * (area.width() - 1)));
    painter.setPen(QPen(Qt::black, 2, Qt::DashLine));
    painter.drawLine(stopX, area.top(), stopX, area.bottom());
    painter.setPen(kStopMarkColor);
    painter.drawText(QRect(stopX - 40, area.top() - 20, 80, 18), Qt::AlignCenter, kStopMarkText);
  }
  painter.setPen(Qt::black);

  painter.setFont(sized(look.textFont, 15, false));
  painter.drawText(QRect(area.left(), h - 38, area.width(), 24), Qt::AlignCenter, kTimeTitle);
  painter.save();
  // After the turn by -90 degrees the text runs upwards, so the rectangle's width is the plot's
  // height.
  painter.translate(22, area.center().y());
  painter.rotate(-90);
  painter.drawText(QRect(-area.height() / 2, -12, area.height(), 24), Qt::AlignCenter, kValueTitle);
  painter.restore();
  return image;
}

}  // namespace lotrix
