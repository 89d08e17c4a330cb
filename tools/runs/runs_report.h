#pragma once
// The forms lotrix-runs prints a run's review in: a table for people, the
// folder index's rows (review/run_summary.h) and JSON, one object per run
// and line, with the index's column names (an absent value is null; out and
// incomplete are arrays of column names).

#include <string>

#include "review/process_window.h"
#include "review/run_summary.h"

namespace lotrix::runs {

std::string tableText(const review::RunSummary& summary, const review::ProcessWindow* window);
std::string jsonLine(const review::RunSummary& summary);

}  // namespace lotrix::runs
