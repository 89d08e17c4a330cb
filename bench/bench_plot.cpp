// The temperature graph as the main window builds it (518 x 511, four lines),
// painted on the offscreen platform: a paint with 1002 samples on every
// line, a full redraw of full lines at the designed span and at the largest
// --graph-samples, and one new sample on each line followed by the paint it
// asks for.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "core/delivery.h"
#include "display/graph_fixture.h"
#include "display/plot_lines.h"
#include "display/plotter.h"
#include "ui/style.h"

namespace {

using namespace lotrix;
using testing::graphSettings;  // the main window's graph

// A soldering run's shape: slow rise, plateau, reflow peak, cooling.
double curve(int line, int n) {
  const double t = n / 1000.0;
  return 25.0 + (line + 1) * 60.0 * (1.0 - std::cos(3.0 * t)) + 8.0 * std::sin(n * 0.05 + line);
}

// The main window's graph with its four lines, on a shown window.
struct Graph {
  QWidget window;
  std::unique_ptr<THIPlotter> graph;
  std::vector<std::unique_ptr<THIPlotLines>> lines;
  int samples = 0;

  // `span`: the sample axis' (--graph-samples).
  explicit Graph(int span = 1000) {
    window.resize(904, 511);
    PlotterSettings settings = graphSettings();
    settings.xRange.max = span;
    graph = std::make_unique<THIPlotter>(&window, settings);
    for (std::uint32_t color : {0x0000FFu, 0xFF0000u, 0xFF00FFu, 0xF0CAA6u}) {
      lines.push_back(std::make_unique<THIPlotLines>(PlotLinesSettings{.color = color}));
      graph->attach(*lines.back());
    }
    window.show();
    QApplication::processEvents();
  }

  // Empty lines again, as at the start of a soldering run.
  void fresh() {
    call(graph->doClear);
    samples = 0;
  }

  void append() {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      call(lines[i]->doAdd, TData(curve(static_cast<int>(i), samples)));
    }
    ++samples;
  }

  void fill(int n) {
    while (samples < n) append();
  }
};

void BM_PlotPaint(benchmark::State& state) {
  Graph g;
  g.fill(1002);
  QApplication::processEvents();
  QWidget* widget = g.graph->widget();
  for (auto _ : state) widget->repaint();
}
BENCHMARK(BM_PlotPaint)->Unit(benchmark::kMicrosecond);

// A full redraw of the kept surface (as after a resize) with every line
// full: samples 0 to span + 1 stored on the sample axis of --graph-samples.
void BM_PlotRedraw(benchmark::State& state) {
  const int span = static_cast<int>(state.range(0));
  Graph g(span);
  // From another thread, as the records come: one update for all.
  std::thread([&] { g.fill(span + 2); }).join();
  QApplication::processEvents();
  QWidget* widget = g.graph->widget();
  int width = widget->width();
  for (auto _ : state) {
    width ^= 1;  // 518 and 519 pixels in turn: each size draws all again
    widget->resize(width, widget->height());
    widget->repaint();
  }
}
BENCHMARK(BM_PlotRedraw)->Arg(1000)->Arg(9999)->Unit(benchmark::kMicrosecond);

// While the graph fills: every 1000 appends it starts afresh (outside the
// timing), so a line never passes the end of the sample axis.
void BM_PlotAppend(benchmark::State& state) {
  Graph g;
  g.fill(1);
  QApplication::processEvents();
  for (auto _ : state) {
    if (g.samples >= 1001) {
      state.PauseTiming();
      g.fresh();
      g.fill(1);
      QApplication::processEvents();
      state.ResumeTiming();
    }
    g.append();
    QApplication::processEvents();  // the paint the appends asked for
  }
}
BENCHMARK(BM_PlotAppend)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  installDesignStyle();
  Delivery::startUp();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
