#pragma once
// What the review says of one run, and the run's row of the folder index
// lotrix-runs.csv (RFC 4180, lines ending in CRLF, numbers as
// review/number_text.h writes them, an absent value an empty field):
//
//   start             the time column of the run CSV's first row
//   file              the run CSV's name
//   profile           the first record's profile
//   duration_s        elapsed_s of the last row
//   peak_c … heat_above_liquidus_c_s   the figures (review/figures.h)
//   paste, pwi, verdict, out   the window's name, the PWI, "in" or "out",
//                     the figures out by their columns, ";" between them;
//                     all empty when no window judged the run
//   incomplete        the figures whose span met a break, the same way
//   stop              who sent the run's first stop command: "guard" (the
//                     monitor's --stop-above), "button", or empty; a run
//                     CSV does not say, so a row made from one leaves it empty
//   station           the station whose monitor wrote the run: its --station
//                     name, else the computer's host name; a row made from
//                     a run CSV takes the name its file carries
//                     (lotrix-<station>-YYYYMMDD-HHMMSS.csv), else empty
//   reference         the reference run's file name; empty without one
//   max_dev_c, max_dev_at_s   the largest gap between the run's thermocouple
//                     line and the reference's, and when (review/deviation.h)
//
// The columns are one table (run_summary.cpp): a new column is one row
// there, and a member here when it needs one.

#include <optional>
#include <string>
#include <string_view>

#include "review/deviation.h"
#include "review/figures.h"
#include "review/process_window.h"
#include "review/reference_run.h"
#include "review/run_reading.h"
#include "review/verdict.h"

namespace lotrix::review {

struct RunSummary {
  std::string start;
  std::string file;
  std::string profile;
  std::optional<double> duration;
  RunFigures figures;
  std::string paste;               // empty: no window judged the run
  std::optional<Verdict> verdict;  // with a window
  std::string stop;                // "guard", "button" or empty
  std::string station;
  std::string reference;               // the reference run's file name
  std::optional<Deviation> deviation;  // with a reference
};

// The run's figures against the window's thresholds, judged by it; without
// a window, against sac305's liquidus and soak range and not judged. The
// station is the one the file's name carries.
// With a reference, the run's deviation from it, the reference's figures
// taken against the same thresholds.
RunSummary summarizeRun(const RunRecording& run, std::string file, const ProcessWindow* window,
                        const ReferenceRun* reference = nullptr);

// The station's name in a run file's name: "bench 2" of
// "lotrix-bench 2-20260301-120000.csv" (and of its "-continues-…" files);
// empty for "lotrix-20260301-120000.csv" or any other name.
std::string stationInRunFileName(std::string_view name);

std::string indexHeader();
std::string indexRow(const RunSummary& summary);

// The column names of `ids`, ";" between them: "peak_c;tal_s".
std::string figureColumns(const std::vector<FigureId>& ids);
// The figures marked incomplete.
std::vector<FigureId> incompleteFigures(const RunFigures& figures);

}  // namespace lotrix::review
