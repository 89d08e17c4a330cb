// The run log's two costs: what the read path spends per record (decode,
// time stamps, queue) while the writer thread appends and flushes rows, and
// the writer's picture at the end of a five-minute run (1200 records).
// Records come back to back, far above the controller's four a second, so
// after the first 4096 the queue is full and they are counted instead of
// queued: the figure is the decode and the hand-over, which dominate.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/delivery.h"
#include "core/points.h"
#include "display/graph_fixture.h"
#include "display/plot_lines.h"
#include "display/plotter.h"
#include "runlog/run_chart.h"
#include "runlog/run_log.h"
#include "ui/colors.h"
#include "ui/style.h"

namespace {

using namespace lotrix;

constexpr const char* kRunning = "WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40END";

struct WindowLook {
  THIPlotter graph{nullptr, testing::graphSettings()};
  THIPlotLines line1{{.color = rgbColor(255, 0, 0)}};
  THIPlotLines line2{{.color = rgbColor(0, 0, 255)}};
  THIPlotLines line3{{.color = rgbColor(255, 0, 255)}};
  THIPlotLines line4{{.color = rgbColor(166, 202, 240)}};
  RunChartLook look() const { return makeRunChartLook(graph, {&line1, &line2, &line3, &line4}); }
};

void BM_RecordOnTheReadPath(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("lotrix-bench-runlog-" + std::to_string(::getpid()));
  WindowLook window;
  {
    RunLog log;
    RunLogSettings settings;
    settings.folder = folder;
    settings.look = window.look();
    log.start(std::move(settings));
    call(log.doConnect);
    for (auto _ : state) call(log.doRecord, TData(kRunning));
  }
  std::filesystem::remove_all(folder);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordOnTheReadPath);

void BM_PictureOfAFiveMinuteRun(benchmark::State& state) {
  WindowLook window;
  const RunChartLook look = window.look();
  RunChart chart;
  chart.title = QStringLiteral("Пайка 22.12.2026 10:30:31, профиль 4");
  chart.seconds = 300.0;
  for (int i = 0; i < 1200; ++i) {
    const double t = i * 0.25;
    for (int line = 0; line < kRunChartLines; ++line) {
      chart.lines[line].push_back({t, 25.0 + (line + 1) * 50.0 * (1.0 - std::cos(t / 60.0))});
    }
  }
  for (auto _ : state) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    renderRunChart(chart, look).save(&buffer, "PNG");
    benchmark::DoNotOptimize(bytes.size());
  }
}
BENCHMARK(BM_PictureOfAFiveMinuteRun)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  installDesignStyle();
  Delivery::startUp();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
