/*
 * Feeds values into plot lines and checks which samples come out, and how the graph a line is
 * attached to limits what it stores. Each value becomes a sample whose x is its position in that
 * line times the line's step. A graph with fixed ranges stops storage just past its right edge,
 * while a graph with an automatic bound, or no graph, lets the line keep everything. Clearing goes
 * through the graph and restarts its attached lines, and either side may be destroyed first.
 */
#include "display/plot_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "display/plotter.h"
#include "graph_fixture.h"
#include "support/delivery_on.h"
#include "ui/colors.h"

namespace lotrix {
namespace {

using testing::addValues;
using testing::graphSettings;

class PlotLines : public testing::DeliveryOn {};

std::vector<double> xsOf(const THIPlotLines& line) {
  std::vector<double> xs;
  for (const PlotSample& s : line.samples()) xs.push_back(s.x);
  return xs;
}

TEST_F(PlotLines, ReadsEachValueAsANumber) {
  // Unfitting characters are skipped rather than ending the number: "21a5" reads as 215 and "3-4"
  // as 34. A comma is no decimal point, so "1,5" is 15. A second point does end the number, an
  // exponent counts, and text without digits gives 0.
  const struct {
    TData value;
    double y;
  } cases[] = {
      {TData("21a5"), 215.0}, {TData("1,5"), 15.0},    {TData("1.2.3"), 1.2},
      {TData(""), 0.0},       {TData("abc"), 0.0},     {TData("-7.5"), -7.5},
      {TData("3-4"), 34.0},   {TData("1.5e2"), 150.0}, {TData(std::int32_t{42}), 42.0},
      {TData(2.25), 2.25},    {TData(), 0.0},
  };
  THIPlotLines line({.color = rgbColor(255, 0, 0)});
  for (const auto& c : cases) call(line.doAdd, TData(c.value));
  const std::vector<PlotSample> samples = line.samples();
  // Must stop the test on a mismatch, because the loop below uses the sample index to read cases.
  ASSERT_EQ(samples.size(), std::size(cases));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(samples[i].x, static_cast<double>(i));
    EXPECT_DOUBLE_EQ(samples[i].y, cases[i].y) << cases[i].value.toStr();
  }
}

TEST_F(PlotLines, EachLineNumbersItsOwnSamples) {
  THIPlotLines first({.color = rgbColor(255, 0, 0)});
  THIPlotLines second({.color = rgbColor(0, 0, 255), .name = "Температура термопары"_cp});
  addValues(first, {1, 2, 3, 4});
  addValues(second, {5});
  // Comes after the other line's value on purpose: with a shared counter this sample would get x =
  // 5 instead of 4.
  addValues(first, {6});
  EXPECT_EQ(xsOf(first), (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(xsOf(second), (std::vector<double>{0}));
  EXPECT_EQ(second.name(), "Температура термопары"_cp);
  EXPECT_EQ(second.color(), rgbColor(0, 0, 255));

  THIPlotLines halves({.color = rgbColor(255, 0, 0), .step = 0.5});
  addValues(halves, {1, 1, 1});
  EXPECT_EQ(xsOf(halves), (std::vector<double>{0, 0.5, 1}));
}

TEST_F(PlotLines, OnTheFixedSampleAxisOnlyTheSamplesThatCanShowAreKept) {
  THIPlotter graph(nullptr, graphSettings());
  THIPlotLines line({.color = rgbColor(255, 0, 0)});
  THIPlotLines loose({.color = rgbColor(255, 0, 0)});  // attached to nothing: keeps all
  graph.attach(line);
  for (int i = 0; i < 5000; ++i) {
    addValues(line, {static_cast<double>(i)});
    addValues(loose, {static_cast<double>(i)});
  }
  // The count includes values that were not stored, so it can exceed the number of samples.
  EXPECT_EQ(line.count(), 5000u);
  const std::vector<PlotSample> kept = line.samples();
  ASSERT_EQ(kept.size(), 1002u);  // x = 0 .. 1001: the last crosses the edge
  EXPECT_EQ(kept.back(), (PlotSample{1001.0, 1001.0}));
  EXPECT_EQ(loose.samples().size(), 5000u);
}

// A line past the end of the sample axis stores nothing more; started
// afresh it numbers from 0 and stores again, up to the same limit.
TEST_F(PlotLines, AGraphStartedAfreshNumbersEveryLineFromZeroAgain) {
  THIPlotter graph(nullptr, graphSettings());
  THIPlotLines line({.color = 255});
  THIPlotLines other({.color = 0xFF0000});
  graph.attach(line);
  graph.attach(other);
  // More than the 1002 samples that fit, so the line is already full when the graph is cleared.
  for (int i = 0; i < 1100; ++i) addValues(line, {1.0});
  addValues(other, {1.0, 2.0});
  call(graph.doClear);
  EXPECT_EQ(line.count(), 0u);
  EXPECT_TRUE(line.samples().empty());
  EXPECT_TRUE(other.samples().empty());
  addValues(line, {5.0, 6.0, 7.0});
  EXPECT_EQ(line.samples(), (std::vector<PlotSample>{{0, 5}, {1, 6}, {2, 7}}));
  EXPECT_EQ(line.count(), 3u);
  for (int i = 0; i < 2000; ++i) addValues(line, {1.0});
  EXPECT_EQ(line.samples().size(), 1002u);
  // 3 + 2000 values since the clear, of which 1002 are stored.
  EXPECT_EQ(line.count(), 2003u);
}

TEST_F(PlotLines, AttachedToAGraphThatFollowsItsSamplesAllAreKept) {
  // The unary plus turns each lambda into a plain function pointer; without it the three would
  // have different types and could not share one list.
  for (auto change : {+[](PlotterSettings& s) { s.xRange.max = 0.0; },
                      +[](PlotterSettings& s) { s.yRange.min = 0.0; },
                      +[](PlotterSettings& s) { s.yRange.max = 0.0; }}) {
    // Fresh settings on each pass, so that just one bound is automatic at a time.
    PlotterSettings settings = graphSettings();
    change(settings);
    THIPlotter graph(nullptr, settings);
    THIPlotLines line({.color = rgbColor(255, 0, 0)});
    graph.attach(line);
    for (int i = 0; i < 3000; ++i) addValues(line, {1.0});
    EXPECT_EQ(line.samples().size(), 3000u);
  }
}

// With fixed ranges the limit is the larger end of the sample axis, also when the ends are
// reversed: 2000 to 1000 gives 2000, and 0 to -5 gives 0. An upper sample bound or either value
// bound of 0 makes it infinite.
TEST(PlotterStoreLimit, IsTheRightmostVisibleXWhileTheRangesAreFixed) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const struct {
    PlotRange x;
    PlotRange y;
    double limit;
  } cases[] = {
      {{0, 1000}, {0.001, 350}, 1000},  // the graph as designed
      {{0, 1000}, {0, 350}, inf},       // automatic lower value bound
      {{0, 1000}, {0.001, 0}, inf},     // automatic upper value bound
      {{0, 0}, {0.001, 350}, inf},      // automatic upper sample bound
      {{2000, 1000}, {0.001, 350}, 2000}, {{0, -5}, {0.001, 350}, 0},
  };
  for (const auto& c : cases) {
    PlotterSettings settings = graphSettings();
    settings.xRange = c.x;
    settings.yRange = c.y;
    THIPlotter graph(nullptr, settings);
    EXPECT_EQ(graph.storeLimit(), c.limit) << c.x.min << ".." << c.x.max;
  }
}

TEST_F(PlotLines, LinesAndGraphMayGoInEitherOrder) {
  {
    THIPlotter graph(nullptr, graphSettings());
    {
      THIPlotLines line({.color = rgbColor(255, 0, 0)});
      graph.attach(line);
      addValues(line, {1, 2});
    }
    // Rendering here would reach a destroyed line if the graph still held it.
    EXPECT_EQ(graph.render().size(), QSize(518, 511));  // the line has left the graph
  }
  THIPlotLines line({.color = rgbColor(255, 0, 0)});
  {
    THIPlotter graph(nullptr, graphSettings());
    graph.attach(line);
  }
  for (int i = 0; i < 1100; ++i) addValues(line, {1});  // no graph to repaint
  EXPECT_EQ(line.samples().size(), 1100u);              // and no limit any more
}

}  // namespace
}  // namespace lotrix
