#pragma once
// The picture of one soldering run: the four lines of the window's graph over
// the whole run, against seconds since its first record, on the window's
// 0-350 value axis and in the window's colours, with a title (start time and
// profile), a legend and axis titles. Judged against a process window
// (--paste), it also shows the window's liquidus as a dashed line, its peak
// limits as a band, and the run's figures and verdict in a box. Against a
// reference run (--reference), the reference's thermocouple line lies under
// the run's lines, lighter and one pixel wide, and the run's deviation from
// it is listed in the box.
//
//   in:  the run's samples (x in seconds, y the value read as a number), the
//        window's marks when there is one, and a look taken from the
//        window's graph
//   out: an image of kRunChartSize
//
// Threads: renderRunChart() paints on a QImage and may run on any thread;
// makeRunChartLook() reads the graph's palette and runs on the GUI thread.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "display/plot_render.h"
#include "display/plot_sample.h"

namespace lotrix {

class THIPlotter;
class THIPlotLines;

inline constexpr int kRunChartLines = 4;
inline constexpr QSize kRunChartSize{1200, 720};

struct RunChartLook {
  PlotLook plot;  // the window graph's colours and value axis
  std::array<QColor, kRunChartLines> lines;
  QFont textFont;  // title, legend and axis titles
};

// The look of `graph` with `lines` (graph lines 1 to 4), larger scale labels
// for the bigger picture.
RunChartLook makeRunChartLook(const THIPlotter& graph,
                              const std::array<const THIPlotLines*, kRunChartLines>& lines);

// What a process window adds to the picture.
struct RunChartWindow {
  double liquidus = 0.0;
  std::optional<double> peakLow, peakHigh;  // the band; none without peak limits
  QStringList lines;                        // the figures and the verdict, one a line
};

// What a reference run adds to the picture.
struct RunChartReference {
  std::vector<PlotSample> thermocouple;  // x in seconds since the reference's start
  QStringList lines;  // the deviation, one a line, when no window's box lists it
};

struct RunChart {
  QString title;
  double seconds = 0.0;  // the run's length
  std::array<std::vector<PlotSample>, kRunChartLines> lines;
  // When the guard of --stop-above sent the stop command, in seconds since
  // the run's start: each is marked by a line across the plot, "СТОП".
  std::vector<double> guardStops;
  std::optional<RunChartWindow> window{};
  std::optional<RunChartReference> reference{};
};

QImage renderRunChart(const RunChart& chart, const RunChartLook& look);

// The sample axis of a run of `seconds`: a round step of seconds per division
// and the number of divisions (at most 20) that cover the run.
struct RunTimeAxis {
  double step = 1.0;
  int divisions = 1;
};
RunTimeAxis runTimeAxis(double seconds);

}  // namespace lotrix
