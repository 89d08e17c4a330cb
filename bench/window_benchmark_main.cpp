// The main() of the benchmarks that build the main window: a QApplication
// (offscreen unless QT_QPA_PLATFORM says otherwise) with the design's style,
// then the benchmarks of the program they are linked into.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "ui/style.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  lotrix::installDesignStyle();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
