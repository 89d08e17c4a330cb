#include "display/plotter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "display/plot_render.h"
#include "graph_fixture.h"
#include "support/delivery_on.h"
#include "support/locales.h"
#include "ui/fonts.h"
#include "ui/hint_manager.h"

namespace lotrix {
namespace {

using testing::addValues;
using testing::countColor;
using testing::graphSettings;
using testing::inkBox;
using testing::kBlue;
using testing::kGreen;
using testing::kGreenValue;
using testing::kRed;
using testing::kWideHeight;
using testing::kWideWidth;

class Graph : public testing::DeliveryOn {
 protected:
  QColor paletteColor(QPalette::ColorRole role) const {
    return QApplication::palette().color(QPalette::Active, role);
  }
};

TEST_F(Graph, EmptyGraphShowsBackgroundGridLabelsAndFrameButNoLine) {
  THIPlotter graph(nullptr, graphSettings());
  THIPlotLines magenta({.color = rgbColor(255, 0, 255)});
  THIPlotLines sky({.color = rgbColor(166, 202, 240)});
  graph.attach(magenta);
  graph.attach(sky);
  const QImage image = graph.render();
  ASSERT_EQ(image.size(), QSize(518, 511));

  const QColor face = paletteColor(QPalette::Button);
  const QColor grid = paletteColor(QPalette::Mid);
  EXPECT_EQ(image.pixelColor(2, 2), face);
  EXPECT_EQ(image.pixelColor(517, 510), face);

  // First vertical grid line at R(30 + 463 / 20) = 53, dotted from row 10:
  // 3 pixels on, 3 off. The last one lies at R(30 + 20 * 23.15) = 493.
  for (int x : {53, 493}) {
    SCOPED_TRACE(x);
    for (int y : {16, 17, 18}) EXPECT_EQ(image.pixelColor(x, y), grid) << y;
    for (int y : {13, 14, 15}) EXPECT_EQ(image.pixelColor(x, y), face) << y;
    EXPECT_EQ(image.pixelColor(x, 486), face);  // grid lines end above row H - 25
  }
  // First horizontal grid line at R(486 - 476 / 35) = 472, dotted from column
  // 30; none at the bottom (the lower bound).
  EXPECT_EQ(image.pixelColor(36, 472), grid);
  EXPECT_EQ(image.pixelColor(33, 472), face);
  EXPECT_EQ(image.pixelColor(36, 486), face);

  // Red frame: columns 30 to W - 26, rows 10 to H - 26.
  for (QPoint p : {QPoint(30, 10), QPoint(492, 10), QPoint(30, 485), QPoint(492, 485),
                   QPoint(261, 10), QPoint(261, 485), QPoint(30, 200), QPoint(492, 200)}) {
    EXPECT_EQ(image.pixelColor(p), kRed) << p.x() << "," << p.y();
  }
  for (QPoint p : {QPoint(29, 200), QPoint(493, 200), QPoint(261, 9), QPoint(261, 486)}) {
    EXPECT_NE(image.pixelColor(p), kRed) << p.x() << "," << p.y();
  }

  // Labels in blue: "350" left of the top row, "0" at (28, H - 24), "500"
  // centred on column 262, "1000" centred on column 493.
  EXPECT_GT(countColor(image, QRect(0, 5, 27, 11), kBlue), 0);
  EXPECT_GT(countColor(image, QRect(28, 487, 8, 10), kBlue), 0);
  EXPECT_GT(countColor(image, QRect(250, 487, 25, 10), kBlue), 0);
  EXPECT_GT(countColor(image, QRect(480, 487, 30, 10), kBlue), 0);
  // One label per value-axis division: 36 of them, each centred on its row
  // (the middle of its drawn box within a pixel of the row) and ending just
  // left of the plot area.
  for (int k = 0; k <= 35; ++k) {
    const int row = static_cast<int>(std::nearbyint(486 - k * 13.6));
    const QRect box = inkBox(image, QRect(0, row - 6, 27, 13), kBlue);
    ASSERT_FALSE(box.isEmpty()) << k;
    EXPECT_LE(std::abs((box.top() + box.bottom()) / 2.0 - row), 1.0)
        << "label " << k << " on row " << row << " drawn on rows " << box.top() << " to " << box.bottom();
    EXPECT_LE(box.right(), 26) << k;
    EXPECT_GE(box.right(), 23) << k;
  }
  EXPECT_EQ(countColor(image, QRect(0, 0, 27, 4), kBlue), 0);

  EXPECT_EQ(countColor(image, QColor(255, 0, 255)), 0);
  EXPECT_EQ(countColor(image, QColor(166, 202, 240)), 0);
}

// The extent of the pixels of `color` in `area`: columns and rows.
struct Extent {
  int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  double centreX() const { return (left + right) / 2.0; }
  double centreY() const { return (top + bottom) / 2.0; }
};
Extent extentOf(const QImage& image, const QRect& area, const QColor& color) {
  Extent e;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixelColor(x, y) != color) continue;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
    }
  }
  return e;
}

// The labels are 8-point text (digits about 8 pixels high at 96 DPI), each
// centred on its grid row or column.
TEST_F(Graph, LabelsAreEightPointTextCentredOnTheirRowsAndColumns) {
  THIPlotter graph(nullptr, graphSettings());
  const QImage image = graph.render();
  const int digitHeight = fontPixelHeight(8, screenDpiY()) * 8 / 11;
  for (int k = 0; k <= 35; ++k) {
    SCOPED_TRACE(k);
    const int row = static_cast<int>(std::nearbyint(486 - k * 13.6));
    const Extent e = extentOf(image, QRect(0, row - 6, 27, 13), kBlue);
    ASSERT_LE(e.top, e.bottom);
    EXPECT_GE(e.bottom - e.top + 1, digitHeight);
    EXPECT_NEAR(e.centreY(), row, 1.5);
    // The text ends at x = 26; its last ink lies within its side bearing.
    EXPECT_LE(e.right, 25);
    EXPECT_GE(e.right, 22);
  }
  for (int k : {2, 10, 18}) {  // 100, 500 and 900: away from the first and last
    SCOPED_TRACE(k);
    const int column = static_cast<int>(std::nearbyint(30 + k * 23.15));
    const Extent e = extentOf(image, QRect(column - 11, 487, 23, 20), kBlue);
    ASSERT_LE(e.left, e.right);
    EXPECT_GE(e.bottom - e.top + 1, digitHeight);
    EXPECT_NEAR(e.centreX(), column, 1.5);
  }
}

TEST_F(Graph, ASingleSampleDrawsNothing) {
  THIPlotter graph(nullptr, graphSettings(kWideWidth, kWideHeight));
  THIPlotLines line({.color = kGreenValue});
  graph.attach(line);
  const QImage empty = graph.render();
  addValues(line, {100.0});
  EXPECT_EQ(graph.render(), empty);
}

TEST_F(Graph, SegmentsJoinTheMappedPointsUpToTheLast) {
  THIPlotter graph(nullptr, graphSettings(kWideWidth, kWideHeight));
  THIPlotLines line({.color = kGreenValue});
  graph.attach(line);
  // Points (30, 260), (32, 260), (34, 160); column 30 is under the frame.
  addValues(line, {100.0, 100.0, 200.0});
  const QImage image = graph.render();
  EXPECT_EQ(image.pixelColor(31, 260), kGreen);
  EXPECT_EQ(image.pixelColor(32, 260), kGreen);
  EXPECT_EQ(image.pixelColor(33, 210), kGreen);
  EXPECT_NE(image.pixelColor(34, 160), kGreen);   // the last point is left out
  EXPECT_EQ(countColor(image, kGreen), 1 + 100);  // (31, 260), then rows 260 to 161
  EXPECT_EQ(countColor(image, QRect(32, 161, 3, 100), kGreen), 100);  // one per row
}

// Values whose row lies inside, above or below the plot area of a 350-pixel
// high plot (rows 10 to 359).
struct RowCase {
  double value;
  std::optional<int> row;  // the row of the flat line, none when not drawn
};

void PrintTo(const RowCase& c, std::ostream* os) {
  *os << "value " << c.value << ", row " << (c.row ? std::to_string(*c.row) : "none");
}

class GraphRows : public Graph, public ::testing::WithParamInterface<RowCase> {};

TEST_P(GraphRows, AFlatLineLiesOnItsRowOrIsNotDrawn) {
  const RowCase c = GetParam();
  THIPlotter graph(nullptr, graphSettings(kWideWidth, kWideHeight));
  THIPlotLines line({.color = kGreenValue});
  graph.attach(line);
  addValues(line, {c.value, c.value, c.value});
  const QImage image = graph.render();
  if (c.row) {
    EXPECT_EQ(countColor(image, QRect(31, *c.row, 3, 1), kGreen), 3);
    EXPECT_EQ(countColor(image, kGreen), 3);
  } else {
    EXPECT_EQ(countColor(image, kGreen), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, GraphRows,
                         ::testing::Values(RowCase{100.0, 260}, RowCase{3.0, 357},
                                           RowCase{0.0, std::nullopt},     // row H - 25
                                           RowCase{0.002, std::nullopt},   // rounds to H - 25
                                           RowCase{-50.0, std::nullopt},   // below
                                           RowCase{400.0, std::nullopt}),  // above
                         [](const ::testing::TestParamInfo<RowCase>& test) {
                           return "Case" + std::to_string(test.index);
                         });

TEST_F(Graph, AValueAboveTheRangeIsCutAtTheTopEdge) {
  THIPlotter graph(nullptr, graphSettings(kWideWidth, kWideHeight));
  THIPlotLines line({.color = kGreenValue});
  graph.attach(line);
  addValues(line, {100.0, 100.0, 1000.0});  // (32, 260) to (34, -640)
  const QImage image = graph.render();
  EXPECT_GT(countColor(image, QRect(32, 11, 3, 1), kGreen), 0);
  EXPECT_EQ(countColor(image, QRect(0, 0, kWideWidth, 11), kGreen), 0);
  EXPECT_EQ(image.pixelColor(33, 10), kRed);
}

TEST_F(Graph, TheLineRunsOutOfTheRightEdgeFromItsThousandAndSecondSample) {
  THIPlotter graph(nullptr, graphSettings(kWideWidth, kWideHeight));
  THIPlotLines line({.color = kGreenValue});
  graph.attach(line);
  for (int i = 0; i < 1001; ++i) addValues(line, {100.0});  // x = 0 .. 1000
  const QImage upTo1000 = graph.render();
  // x = 999 is column 2028, x = 1000 is 2030, past the last plot column 2029
  // (which the frame covers).
  EXPECT_EQ(upTo1000.pixelColor(2028, 260), kGreen);
  EXPECT_EQ(countColor(upTo1000, QRect(2029, 0, 100, kWideHeight), kGreen), 0);
  for (int i = 0; i < 5; ++i) addValues(line, {200.0});
  EXPECT_EQ(graph.render(), upTo1000);  // nothing scrolls or rescales
}

TEST_F(Graph, TheDrawingWithTheStoredSamplesEqualsTheOneWithAllSamples) {
  for (QSize size : {QSize(518, 511), QSize(kWideWidth, kWideHeight), QSize(1200, 300)}) {
    SCOPED_TRACE(size.width());
    THIPlotter graph(nullptr, graphSettings(size.width(), size.height()));
    THIPlotLines kept({.color = kGreenValue});
    THIPlotLines all({.color = kGreenValue});  // not attached: stores everything
    graph.attach(kept);
    for (int i = 0; i < 5000; ++i) {
      const TData value(static_cast<double>((i * 37) % 400));
      call(kept.doAdd, TData(value));
      call(all.doAdd, TData(value));
    }
    ASSERT_EQ(kept.count(), 5000u);
    ASSERT_LE(kept.samples().size(), 1002u);
    ASSERT_EQ(all.samples().size(), 5000u);

    const std::vector<PlotSample> every = all.samples();
    const PlotLineView view{kGreen, every};
    QImage expected(size, QImage::Format_RGB32);
    renderPlot(expected, makePlotLook(graphSettings(), QApplication::palette(), screenDpiY()), {&view, 1});
    EXPECT_EQ(graph.render(), expected);
  }
}

TEST_F(Graph, LaterLinesAreDrawnOverEarlierOnesAndCountOnTheirOwn) {
  THIPlotter graph(nullptr, graphSettings(kWideWidth, kWideHeight));
  THIPlotLines first({.color = kGreenValue});
  THIPlotLines second({.color = rgbColor(255, 0, 255)});
  graph.attach(first);
  graph.attach(second);
  addValues(first, {100.0, 100.0, 100.0, 100.0, 100.0});  // columns 30 to 38
  addValues(second, {100.0, 100.0});                      // columns 30 to 32
  const QImage image = graph.render();
  EXPECT_EQ(image.pixelColor(31, 260), QColor(255, 0, 255));
  EXPECT_EQ(image.pixelColor(32, 260), kGreen);
  EXPECT_EQ(image.pixelColor(37, 260), kGreen);
  EXPECT_NE(image.pixelColor(38, 260), kGreen);
}

// A reference run's line: under the live ones, lighter, one device pixel
// wide, from sample 0 for as long as it lasts, and kept when the graph
// starts afresh.
TEST_F(Graph, AReferenceLineLiesUnderTheLiveOnesLighterAndThinner) {
  THIPlotter graph(nullptr, graphSettings(kWideWidth, kWideHeight));
  THIPlotLines line({.color = kGreenValue});
  graph.attach(line);
  std::vector<PlotSample> flat;
  for (int k = 0; k < 5; ++k) flat.push_back({static_cast<double>(k), 100.0});  // columns 30 to 38
  graph.setReference({{kGreenValue, flat}, {rgbColor(0, 0, 255), {{0.0, 150.0}, {2.0, 150.0}}}});
  addValues(line, {100.0, 100.0});  // columns 30 to 32, over the reference
  const QColor background = graph.render().pixelColor(100, 100);
  const QColor lighter = referenceLineColor(kGreen, background);
  ASSERT_NE(lighter, kGreen);
  EXPECT_GT(lighter.lightness(), kGreen.lightness());

  const QImage image = graph.render();
  EXPECT_EQ(image.pixelColor(31, 260), kGreen);
  EXPECT_EQ(image.pixelColor(32, 260), lighter);  // past the live line's last point
  EXPECT_EQ(image.pixelColor(37, 260), lighter);
  EXPECT_NE(image.pixelColor(38, 260), lighter);  // the reference's last point
  EXPECT_EQ(countColor(image, referenceLineColor(QColor(0, 0, 255), background)), 3);  // columns 31 to 33
  // What the window shows, drawn as the samples come, is the full render.
  graph.widget()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.widget()));
  addValues(line, {100.0});
  const QImage window = graph.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage grown = graph.render();
  EXPECT_EQ(grown.pixelColor(33, 260), kGreen);
  EXPECT_EQ(window.copy(5, 5, kWideWidth - 10, kWideHeight - 10), grown.copy(0, 0, kWideWidth - 10, kWideHeight - 10));

  // At twice the pixels the live line is two pixels high, the reference one.
  const QImage doubled = graph.render(2.0);
  EXPECT_EQ(countColor(doubled, QRect(62, 500, 1, 40), kGreen), 2);
  EXPECT_EQ(countColor(doubled, QRect(70, 500, 1, 40), lighter), 1);

  call(graph.doClear, TData());
  const QImage cleared = graph.render();
  EXPECT_EQ(countColor(cleared, kGreen), 0);
  EXPECT_EQ(cleared.pixelColor(31, 260), lighter);
  graph.setReference({});
  EXPECT_EQ(countColor(graph.render(), lighter), 0);
}

TEST_F(Graph, AnAutomaticUpperBoundFollowsTheLargestSample) {
  PlotterSettings settings = graphSettings(kWideWidth, kWideHeight);
  settings.xRange.max = 0.0;
  THIPlotter graph(nullptr, settings);
  THIPlotLines line({.color = kGreenValue});
  graph.attach(line);
  addValues(line, {100.0, 100.0, 100.0});  // x = 0, 1, 2 over 2000 columns
  const QImage image = graph.render();
  EXPECT_EQ(countColor(image, QRect(31, 260, 1998, 1), kGreen), 1998);
}

// Whether an axis has labels: only while a division is more than 10 pixels
// wide (sample axis) or more than 12 pixels high (value axis).
struct LabelCase {
  int width;
  int height;
  bool sampleLabels;
  bool valueLabels;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class GraphLabels : public Graph, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(GraphLabels, LabelsAppearOnlyWithRoomEnough) {
  const LabelCase c = GetParam();
  THIPlotter graph(nullptr, graphSettings(c.width, c.height));
  const QImage image = graph.render();
  const QRect bottomStrip(28, c.height - 24, c.width - 28, 24);
  const QRect leftStrip(0, 0, 27, c.height - 30);
  EXPECT_EQ(countColor(image, bottomStrip, kBlue) > 0, c.sampleLabels);
  EXPECT_EQ(countColor(image, leftStrip, kBlue) > 0, c.valueLabels);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GraphLabels,
                         ::testing::Values(LabelCase{256, 456, true, true},   // 10.05, 12.03
                                           LabelCase{255, 456, false, true},  // 10
                                           LabelCase{256, 455, true, false},  // 12
                                           LabelCase{255, 455, false, false},
                                           LabelCase{150, 200, false, false}),
                         [](const ::testing::TestParamInfo<LabelCase>& test) {
                           return std::to_string(test.param.width) + "x" +
                                  std::to_string(test.param.height);
                         });

TEST_F(Graph, TinyWindowsStillRender) {
  for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(40, 20), QSize(56, 36)}) {
    THIPlotter graph(nullptr, graphSettings(size.width(), size.height()));
    THIPlotLines line({.color = kGreenValue});
    graph.attach(line);
    addValues(line, {100.0, 200.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN()});
    const QImage image = graph.render();
    EXPECT_EQ(image.size(), size.expandedTo(QSize(1, 1)));
  }
}

TEST_F(Graph, TheWindowShowsTheSurfaceInsideItsBorder) {
  QWidget parent;
  parent.resize(904, 511);
  THIPlotter graph(&parent, graphSettings());
  EXPECT_EQ(graph.widget()->parentWidget(), &parent);
  EXPECT_EQ(graph.widget()->geometry(), QRect(386, 0, 518, 511));
  THIPlotLines line({.color = kGreenValue});
  graph.attach(line);
  addValues(line, {100.0, 200.0, 300.0});

  const QImage window = graph.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage surface = graph.render();
  ASSERT_EQ(window.size(), QSize(518, 511));
  // The surface's top-left corner at the client area's; its last 10 columns
  // and rows are not shown.
  EXPECT_EQ(window.copy(5, 5, 508, 501), surface.copy(0, 0, 508, 501));
  // Raised outer frame: light at the top-left, dark at the bottom-right; the
  // sunken client edge inside it the other way round.
  EXPECT_GT(window.pixelColor(0, 100).lightness(), window.pixelColor(517, 100).lightness());
  EXPECT_LT(window.pixelColor(3, 100).lightness(), window.pixelColor(514, 100).lightness());
  EXPECT_EQ(window.pixelColor(2, 100), paletteColor(QPalette::Button));
}

TEST_F(Graph, HoveringShowsTheHint) {
  QWidget parent;
  parent.resize(904, 511);
  THIPlotter graph(&parent, graphSettings());
  EXPECT_EQ(graph.hint(), "График температуры"_cp);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

  QTest::mouseMove(graph.widget(), QPoint(100, 100));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!THIHintManager::shownHint() && std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  auto* tip = qobject_cast<QLabel*>(THIHintManager::shownHint());
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->text(), QString::fromUtf8("График температуры"));
  tip->hide();
}

TEST(PlotLabelText, RoundsToTwoDecimalsWithoutTrailingZeros) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.001, "0"},    {10.00097, "10"}, {349.99, "349.99"},
               {0.125, "0.12"}, {0.375, "0.38"},  {-0.004, "0"},
               {-7.5, "-7.5"},  {1000.0, "1000"}, {1e20, "100000000000000000000"}};
  for (const auto& c : cases) EXPECT_EQ(plotLabelText(c.value), c.text) << c.value;
}

// The sample axis counts samples: with a span that 20 does not divide its
// labels are whole numbers, while divisions of less than a sample keep
// their fractions.
TEST(PlotLabelText, SampleAxisLabelsAreWholeSamplesOnceADivisionSpansOne) {
  const struct {
    double span;
    int division;
    const char* text;
  } cases[] = {{1000, 1, "50"},  {1000, 20, "1000"}, {9999, 2, "1000"}, {9999, 19, "9499"},
               {1500, 3, "225"}, {30, 2, "3"},       {10, 1, "0.5"},    {1, 3, "0.15"}};
  for (const auto& c : cases) {
    double value = 0;
    for (int k = 0; k < c.division; ++k) value += c.span / 20;  // as the axis adds them up
    EXPECT_EQ(plotSampleLabelText(value, c.span / 20), c.text) << c.span << " / 20 * " << c.division;
  }
}

// A decimal comma in the process locale once turned the value axis' "350"
// into "3,5" and the sample axis' "50" into "5,": both axes are the same
// pixels under every locale.
TEST_F(Graph, TheAxesAreTheSameUnderEveryLocale) {
  LOTRIX_NEEDS_TEST_LOCALES();
  std::optional<QImage> inC;
  for (const std::string& name : testing::kTestLocales) {
    const testing::ScopedLocale locale(name);
    EXPECT_EQ(plotLabelText(350.0), "350") << name;
    EXPECT_EQ(plotLabelText(0.125), "0.12") << name;
    THIPlotter graph(nullptr, graphSettings());
    const QImage image = graph.render();
    if (!inC) {
      inC = image;
    } else {
      EXPECT_TRUE(image == *inC) << name;
    }
  }
}

}  // namespace
}  // namespace lotrix
