// The run review's costs: the figures of a 12,000-record run (50 minutes at
// the controller's four records a second), from its line and from its CSV's
// text, and lotrix-runs --csv over a folder of 1,000 run CSVs of five
// minutes (1,200 records) each, in the tool's own process.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "review/figures.h"
#include "review/number_text.h"
#include "review/run_reading.h"
#include "review/verdict.h"
#include "runs/runs_job.h"

namespace {

using namespace lotrix;

// A reflow profile stretched over `records` records a quarter second apart,
// with the thermocouple's whole degrees.
double profileAt(double share) {
  if (share < 0.4) return 25 + share / 0.4 * 125;          // preheat to 150
  if (share < 0.7) return 150 + (share - 0.4) / 0.3 * 50;  // soak to 200
  if (share < 0.8) return 200 + (share - 0.7) / 0.1 * 45;  // ramp to 245
  return 245 - (share - 0.8) / 0.2 * 145;                  // cooling
}

std::string runCsvText(int records) {
  std::string text =
      "time,elapsed_s,thermocouple,lower_heater,profile,mode,upper_power,lower_power,firmware,process,missing\r\n";
  for (int i = 0; i < records; ++i) {
    const double value = std::round(profileAt(static_cast<double>(i) / records) + (i % 3) - 1);
    text += "2026-12-22T10:15:03.123+01:00," + review::numberText(i * 0.25) + "," + review::numberText(value) +
            ",180,3,1,50,40,1.2,on,\r\n";
  }
  return text;
}

review::RunCurve curveOf(int records) {
  review::RunCurve curve;
  curve.reserve(static_cast<std::size_t>(records));
  for (int i = 0; i < records; ++i) {
    curve.add(i * 0.25, std::round(profileAt(static_cast<double>(i) / records) + (i % 3) - 1));
  }
  return curve;
}

void BM_FiguresOfA12000RecordRun(benchmark::State& state) {
  const review::RunCurve curve = curveOf(12000);
  const review::ProcessWindow window = *review::builtInWindow("sac305");
  for (auto _ : state) {
    const review::RunFigures figures = review::computeFigures(curve, window.thresholds);
    benchmark::DoNotOptimize(review::judge(figures, window));
  }
}
BENCHMARK(BM_FiguresOfA12000RecordRun)->Unit(benchmark::kMicrosecond);

void BM_FiguresOfA12000RecordRunCsv(benchmark::State& state) {
  const std::string text = runCsvText(12000);
  const review::ProcessWindow window = *review::builtInWindow("sac305");
  for (auto _ : state) {
    review::RunReading reading;
    reading.feed(text);
    const review::RunReading::Result read = reading.finish();
    benchmark::DoNotOptimize(review::judge(review::computeFigures(read.recording.curve, window.thresholds), window));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FiguresOfA12000RecordRunCsv)->Unit(benchmark::kMillisecond);

void BM_LotrixRunsCsvOver1000Files(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("lotrix-bench-runs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string run = runCsvText(1200);
  for (int i = 0; i < 1000; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "lotrix-20261222-%06d.csv", i);
    std::ofstream(folder / name, std::ios::binary) << run;
  }
  runs::Options options;
  options.paste = "sac305";
  options.output = runs::Output::Csv;
  options.inputs = {folder.string()};
  for (auto _ : state) {
    std::string out;
    benchmark::DoNotOptimize(runs::runJob(options, out, [](const std::string&) {}));
    benchmark::DoNotOptimize(out.data());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LotrixRunsCsvOver1000Files)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
