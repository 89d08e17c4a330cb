// Scale labels never run together: where neighbours would touch, every
// second one is left out, at any size, span and device pixel ratio; at the
// designed size the sample axis keeps every second label and the value axis
// all of them.

#include "display/plot_labels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "display/plot_border.h"
#include "display/plot_render.h"
#include "display/plotter.h"
#include "graph_fixture.h"
#include "support/delivery_on.h"
#include "ui/fonts.h"

namespace lotrix {
namespace {

using testing::graphSettings;
using testing::kBlue;

// `count` labels whose glyphs are `size` pixels long, `pitch` pixels apart
// along one direction.
std::vector<PlotLabel> labelsInARow(int count, int pitch, int size, bool across) {
  std::vector<PlotLabel> labels;
  for (int k = 0; k < count; ++k) {
    const QRect ink = across ? QRect(k * pitch, 0, size, 8) : QRect(0, -k * pitch, 20, size);
    labels.push_back({ink.topLeft(), QString::number(k), ink});
  }
  return labels;
}

std::vector<int> keptNumbers(const std::vector<PlotLabel>& labels) {
  std::vector<int> numbers;
  for (const PlotLabel& label : labels) numbers.push_back(label.text.toInt());
  return numbers;
}

TEST(PlotLabels, EverySecondIsLeftOutUntilNoNeighboursTouch) {
  const struct {
    int count, pitch, size, gap;
    bool across;
    std::vector<int> kept;
  } cases[] = {
      {5, 23, 20, 3, true, {0, 1, 2, 3, 4}},  // 3 free pixels between: enough
      {5, 23, 21, 3, true, {0, 2, 4}},        // 2: every second left out
      {9, 10, 28, 3, true, {0, 4, 8}},        // twice
      {5, 10, 28, 3, false, {0, 4}},          // stacked, overlapping
      {5, 13, 12, 1, false, {0, 1, 2, 3, 4}},  // one free row
      {5, 12, 12, 1, false, {0, 2, 4}},        // boxes abut: touching
      {3, 1, 50, 3, true, {0}},                // only the first can stay
      {1, 1, 50, 3, true, {0}},
      {0, 1, 50, 3, true, {}},
  };
  for (const auto& c : cases) {
    std::vector<PlotLabel> labels = labelsInARow(c.count, c.pitch, c.size, c.across);
    thinOutTouchingLabels(labels, c.gap);
    EXPECT_EQ(keptNumbers(labels), c.kept) << c.count << " labels of " << c.size << " at " << c.pitch;
  }
}

// Runs of lines (rows or columns) that hold blue pixels, in `area` of the
// image, split where at least `gap` lines without any lie between.
struct InkRun {
  int first = 0, last = 0;
  double centre() const { return (first + last) / 2.0; }
  int length() const { return last - first + 1; }
};
std::vector<InkRun> inkRuns(const QImage& image, const QRect& area, bool columns, int gap) {
  std::vector<InkRun> runs;
  const int from = columns ? area.left() : area.top();
  const int to = columns ? area.right() : area.bottom();
  int blank = gap;
  for (int line = from; line <= to; ++line) {
    const QRect strip = columns ? QRect(line, area.top(), 1, area.height())
                                : QRect(area.left(), line, area.width(), 1);
    if (testing::countColor(image, strip, kBlue) == 0) {
      ++blank;
      continue;
    }
    if (blank >= gap) runs.push_back({line, line});
    runs.back().last = line;
    blank = 0;
  }
  return runs;
}

QFont labelFontAt(const PlotLook& look, double scale) {
  QFont font = look.labelFont;
  font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * scale)));
  return font;
}

// What one label's glyphs cover at most, over the labels of both axes.
QSize largestLabel(const PlotLook& look, double span, double scale) {
  const QFontMetrics metrics(labelFontAt(look, scale));
  QSize largest;
  for (int k = 0; k <= 35; ++k) {
    for (double value : {k * span / 20, k * 350.0 / 35}) {
      const QRect ink = metrics.tightBoundingRect(QString::fromStdString(plotLabelText(value)));
      largest = largest.expandedTo(ink.size());
    }
  }
  return largest;
}

struct SpacingCase {
  QSize size;
  double span;  // of the sample axis
  double scale;
};

void PrintTo(const SpacingCase& c, std::ostream* os) {
  *os << c.size.width() << " x " << c.size.height() << ", span " << c.span << ", x" << c.scale;
}

class LabelSpacing : public testing::DeliveryOn, public ::testing::WithParamInterface<SpacingCase> {};

// A run of ink wider (sample axis) or higher (value axis) than any single
// label is two labels run together. The last label ends where the window
// still shows the surface (its last columns lie under the border).
TEST_P(LabelSpacing, NeighbouringLabelsNeverRunTogetherAndTheLastOneIsShownWhole) {
  const SpacingCase c = GetParam();
  PlotterSettings settings = graphSettings(c.size.width(), c.size.height());
  settings.xRange.max = c.span;
  THIPlotter graph(nullptr, settings);
  const QImage image = graph.render(c.scale);
  const auto at = [&](int pixels) { return static_cast<int>(std::lround(pixels * c.scale)); };
  const PlotLook look = makePlotLook(settings, QApplication::palette(), screenDpiY());
  const QSize largest = largestLabel(look, c.span, c.scale);
  // Labels on one line are kept a blank's width apart: a narrower gap of
  // ink joins two of them (a narrow face's blank can be under 3 pixels).
  const int blank = QFontMetrics(labelFontAt(look, c.scale)).horizontalAdvance(QLatin1Char(' '));
  // Below the plot, right of the value axis' labels; left of the plot, above
  // the sample axis' labels.
  const QRect bottom(at(27), image.height() - at(24), image.width() - at(27), at(24));
  const QRect left(0, 0, at(27), image.height() - at(24));
  const std::vector<InkRun> columns = inkRuns(image, bottom, true, std::min(at(3), blank));
  const std::vector<InkRun> rows = inkRuns(image, left, false, at(1));
  EXPECT_GE(columns.size(), 2u);
  EXPECT_GE(rows.size(), 2u);
  for (const InkRun& run : columns) EXPECT_LE(run.length(), largest.width()) << "columns " << run.first;
  ASSERT_FALSE(columns.empty());
  EXPECT_LT(columns.back().last, image.width() - at(2 * kPlotBorderWidth));
  for (const InkRun& run : rows) EXPECT_LE(run.length(), largest.height()) << "rows " << run.first;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LabelSpacing,
    ::testing::Values(SpacingCase{QSize(256, 456), 1000, 1},  // the least room with labels on both axes
                      SpacingCase{QSize(518, 511), 1000, 1},  // the designed size
                      SpacingCase{QSize(518, 511), 1000, 2},
                      SpacingCase{QSize(518, 511), 1234, 1},
                      SpacingCase{QSize(518, 511), 9999, 1},
                      SpacingCase{QSize(256, 456), 9999, 1.5},
                      SpacingCase{QSize(1200, 900), 2000, 1},
                      SpacingCase{QSize(2055, 600), 9999, 1}),
    [](const ::testing::TestParamInfo<SpacingCase>& test) { return "Case" + std::to_string(test.index); });

// At the designed size "950" once ran into "1000": the sample axis keeps
// 0, 100, ... 1000, each centred on its grid line, and the value axis all of
// its 36 labels.
TEST_F(LabelSpacing, AtTheDesignedSizeEverySecondSampleLabelAndEveryValueLabelStay) {
  THIPlotter graph(nullptr, graphSettings());
  const QImage image = graph.render();
  const std::vector<InkRun> columns = inkRuns(image, QRect(27, 487, 491, 24), true, 3);
  ASSERT_EQ(columns.size(), 11u);
  for (int k = 1; k <= 10; ++k) {
    EXPECT_NEAR(columns[k].centre(), std::nearbyint(30 + 2 * k * 23.15), 1.5) << k;
  }
  EXPECT_EQ(inkRuns(image, QRect(0, 0, 27, 487), false, 1).size(), 36u);
}

}  // namespace
}  // namespace lotrix
