#pragma once
// A run's figures judged against a process window: each figure the window
// judges is in when it lies within its limits (both ends included) and out
// otherwise, or when it is absent. The run is in the window when every
// judged figure is. The process window index (PWI) is
//
//   100 * max over the judged figures of |(m - (lo + hi) / 2) / ((hi - lo) / 2)|
//
// (a figure with only a high limit takes 0 as its low one): below 100 %
// well inside the window, 100 % on an edge, above outside. A judged figure
// that is absent leaves the PWI absent; so does a window that judges none.

#include <optional>
#include <vector>

#include "review/figures.h"
#include "review/process_window.h"

namespace lotrix::review {

struct Verdict {
  bool in = true;
  std::optional<double> pwi;       // per cent
  std::vector<FigureId> out;       // the judged figures out, in column order
};

Verdict judge(const RunFigures& figures, const ProcessWindow& window);

}  // namespace lotrix::review
