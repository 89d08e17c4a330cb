/*
 * Compares a run's figures with a window's limits in one pass, gathering the figures that are out
 * and the worst distance from the middle of a limit pair.
 */
#include "review/verdict.h"

#include <algorithm>
#include <cmath>

namespace lotrix::review {

Verdict judge(const RunFigures& figures, const ProcessWindow& window) {
  Verdict verdict;
  bool pwiKnown = false;
  bool anyAbsent = false;
  double worst = 0.0;
  for (const FigureInfo& info : kFigureTable) {
    const Limit& limit = window.limit(info.id);
    if (!limit.judged()) continue;
    const std::optional<double>& value = figures[info.id].value;
    if (!value) {
      anyAbsent = true;
      verdict.out.push_back(info.id);
      continue;
    }
    const bool in = (!limit.low || *value >= *limit.low) && (!limit.high || *value <= *limit.high);
    if (!in) verdict.out.push_back(info.id);
    // With 235 to 250, a value of 243 lies 0.5 from the middle, 242.5, over a half width of 7.5:
    // about 6.7 %.
    if (limit.high) {
      const double low = limit.low.value_or(0.0);
      const double half = (*limit.high - low) / 2.0;
      if (half > 0.0) {
        worst = std::max(worst, std::abs((*value - (low + *limit.high) / 2.0) / half));
        pwiKnown = true;
      }
    }
  }
  verdict.in = verdict.out.empty();
  if (pwiKnown && !anyAbsent) verdict.pwi = 100.0 * worst;
  return verdict;
}

}  // namespace lotrix::review
