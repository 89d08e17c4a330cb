// The graph's kept surface: after every batch of new samples it equals a
// full render of all samples, pixel for pixel, also when later samples of a
// lower line cross a higher one, after a resize and at device pixel ratios
// above 1; and what changed lies inside the rectangle it reports. The
// window repaints only that rectangle and shows the full render.

#include "display/plot_canvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "display/plotter.h"
#include "graph_fixture.h"
#include "support/delivery_on.h"
#include "ui/fonts.h"
#include "ui/widget_test_support.h"

namespace lotrix {
namespace {

using testing::graphSettings;

PlotLook designLook() {
  return makePlotLook(graphSettings(), QApplication::palette(), screenDpiY());
}

// Four lines as the window has them; each step appends a few samples to
// some of them: crossings, values out of range, a NaN, an idle line.
struct Lines {
  std::vector<std::vector<PlotSample>> samples{4};
  const QColor colors[4] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(255, 0, 255),
                            QColor(166, 202, 240)};

  void add(std::size_t line, double y) {
    auto& s = samples[line];
    s.push_back({s.empty() ? 0.0 : s.back().x + 1.0, y});
  }
  void step(int k) {
    for (int i = 0; i < 7; ++i) {
      const int n = 7 * k + i;
      add(0, 20.0 + 3.0 * n);                            // rises through the others
      if (k % 2 == 0) add(1, 150.0);                     // flat, in bursts
      add(2, n % 9 == 0 ? 400.0 : 160.0 - 2.0 * n);      // spikes above the range
      if (k > 2) add(3, n == 30 ? std::numeric_limits<double>::quiet_NaN() : 100.0 + n % 5);
    }
  }
  std::vector<PlotLineView> views() const {
    std::vector<PlotLineView> v;
    for (std::size_t i = 0; i < samples.size(); ++i) v.push_back({colors[i], samples[i]});
    return v;
  }
};

QImage fullRender(QSize size, double scale, const std::vector<PlotLineView>& lines) {
  QImage image(plotSurfaceSize(size, scale), QImage::Format_RGB32);
  renderPlot(image, designLook(), lines, scale);
  return image;
}

// Whether a and b differ only inside `area`.
bool sameOutside(const QImage& a, const QImage& b, const QRect& area) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (!area.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) return false;
    }
  }
  return true;
}

class Canvas : public testing::DeliveryOn, public ::testing::WithParamInterface<double> {};

TEST_P(Canvas, EqualsTheFullRenderAfterEveryStepAndChangesOnlyWhatItReports) {
  const double scale = GetParam();
  const PlotLook look = designLook();
  PlotCanvas canvas;
  Lines lines;
  QSize size(518, 511);
  EXPECT_EQ(canvas.update(size, scale, look, lines.views()), QRect(QPoint(0, 0), plotSurfaceSize(size, scale)));
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    const bool resized = k == 7;
    if (resized) size = QSize(700, 400);
    const QImage before = canvas.surface();
    lines.step(k);
    const QRect changed = canvas.update(size, scale, look, lines.views());
    ASSERT_EQ(canvas.surface(), fullRender(size, scale, lines.views()));
    if (resized) {  // everything again, at the new size
      EXPECT_EQ(changed, canvas.surface().rect());
      continue;
    }
    EXPECT_TRUE(sameOutside(before, canvas.surface(), changed));
    EXPECT_LT(changed.width() * changed.height(), canvas.surface().width() * canvas.surface().height() / 4);
  }
  EXPECT_TRUE(canvas.update(size, scale, look, lines.views()).isEmpty()) << "nothing new";
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, Canvas, ::testing::Values(1.0, 2.0, 1.5),
                         [](const ::testing::TestParamInfo<double>& test) {
                           return "x" + std::to_string(static_cast<int>(test.param * 10));
                         });

TEST(PlotCanvasRedraw, LinesThatAreNotTheDrawnOnesAndMoreAreDrawnAgain) {
  const PlotLook look = designLook();
  PlotCanvas canvas;
  Lines lines;
  for (int k = 0; k < 4; ++k) lines.step(k);
  const QSize size(518, 511);
  canvas.update(size, 1.0, look, lines.views());
  // Fewer lines, other samples on one, another colour on one.
  std::vector<PlotLineView> fewer = lines.views();
  fewer.pop_back();
  EXPECT_FALSE(canvas.update(size, 1.0, look, fewer).isEmpty());
  EXPECT_EQ(canvas.surface(), fullRender(size, 1.0, fewer));
  lines.samples[1][3].y = 300.0;
  canvas.update(size, 1.0, look, lines.views());
  EXPECT_EQ(canvas.surface(), fullRender(size, 1.0, lines.views()));
  std::vector<PlotLineView> recoloured = lines.views();
  recoloured[0].color = QColor(0, 160, 0);
  canvas.update(size, 1.0, look, recoloured);
  EXPECT_EQ(canvas.surface(), fullRender(size, 1.0, recoloured));
}

// The paint events of a widget, with their rectangles.
class PaintRects : public QObject {
 public:
  explicit PaintRects(QWidget* widget) { widget->installEventFilter(this); }
  std::vector<QRect> rects;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
    return false;
  }
};

// The graph as the window places it, with a red and a blue line, shown.
struct ShownGraph {
  QWidget parent;
  THIPlotter graph{&parent, graphSettings()};
  THIPlotLines red{{.color = rgbColor(255, 0, 0)}};
  THIPlotLines blue{{.color = rgbColor(0, 0, 255)}};

  ShownGraph() {
    parent.resize(904, 511);
    graph.attach(red);
    graph.attach(blue);
    parent.show();
  }
  // The part of the surface that the window shows, as it shows it.
  QImage shown() const {
    const QImage window = parent.screen()->grabWindow(parent.winId()).toImage();
    return window.copy(QRect(386 + 5, 5, 508, 501)).convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(Canvas, TheWindowRepaintsOnlyTheNewSegmentsAndShowsTheFullRender) {
  ShownGraph shownGraph;
  auto& [parent, graph, red, blue] = shownGraph;
  PaintRects paints(graph.widget());
  const auto shown = [&] { return shownGraph.shown(); };
  ASSERT_TRUE(testing::processEventsUntil([&] { return !paints.rects.empty(); }));

  for (int n = 0; n < 40; ++n) {
    call(red.doAdd, TData(100.0 + 5 * n));
    call(blue.doAdd, TData(300.0 - 5 * n));  // crosses the red line
  }
  QApplication::processEvents();
  paints.rects.clear();
  call(red.doAdd, TData(300.0));
  ASSERT_TRUE(testing::processEventsUntil([&] { return !paints.rects.empty(); }));
  ASSERT_EQ(paints.rects.size(), 1u);
  EXPECT_LE(paints.rects[0].width(), 4) << "one sample: one column of segment";
  EXPECT_TRUE(QRect(5, 5, 508, 501).contains(paints.rects[0]));
  EXPECT_EQ(shown(), graph.render().copy(0, 0, 508, 501));

  parent.resize(1000, 600);  // the graph is not aligned here: it keeps its size
  graph.widget()->resize(600, 590);
  call(blue.doAdd, TData(50.0));
  QApplication::processEvents();
  const QImage window = parent.screen()->grabWindow(parent.winId()).toImage();
  EXPECT_EQ(window.copy(QRect(386 + 5, 5, 590, 580)).convertToFormat(QImage::Format_RGB32),
            graph.render().copy(0, 0, 590, 580));
}

// The kept copies and the canvas follow a fresh start, also when more new
// samples than old ones come before the next paint: the window shows the new
// run only.
TEST_F(Canvas, AGraphStartedAfreshShowsOnlyTheSamplesAddedSince) {
  ShownGraph shownGraph;
  auto& [parent, graph, red, blue] = shownGraph;
  const auto shown = [&] { return shownGraph.shown(); };
  for (int n = 0; n < 1100; ++n) call(red.doAdd, TData(100.0 + n % 50));
  for (int n = 0; n < 40; ++n) call(blue.doAdd, TData(300.0));
  QApplication::processEvents();
  ASSERT_EQ(shown(), graph.render().copy(0, 0, 508, 501));

  // From the thread of the records, as in the program: one update for all.
  PaintRects paints(graph.widget());
  std::thread records([&] {
    call(graph.doClear);
    for (int n = 0; n < 60; ++n) call(blue.doAdd, TData(200.0));
    call(red.doAdd, TData(50.0));
  });
  records.join();
  ASSERT_TRUE(testing::processEventsUntil([&] { return !paints.rects.empty(); }));
  ASSERT_EQ(blue.samples().size(), 60u);
  EXPECT_EQ(shown(), graph.render().copy(0, 0, 508, 501));
  EXPECT_EQ(testing::countColor(shown(), QRect(60, 11, 430, 474), QColor(0, 0, 255)), 0)
      << "nothing of the old run right of the new one";

  THIPlotter empty(nullptr, graphSettings());
  call(graph.doClear);
  QApplication::processEvents();
  EXPECT_EQ(shown(), empty.render().copy(0, 0, 508, 501));
}

}  // namespace
}  // namespace lotrix
