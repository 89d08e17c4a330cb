/*
 * Compares two runs by subtracting the reference's figures and line from the run's. Each time held
 * by a point of either line goes to consider(), which reads both lines through curveValueAt() and
 * keeps the widest gap so far. The reads rely on points being stored in time order.
 */
#include "review/deviation.h"

#include <algorithm>
#include <cmath>

namespace lotrix::review {
namespace {

std::optional<double> difference(const RunFigures& run, const RunFigures& reference, FigureId id) {
  const std::optional<double>& a = run[id].value;
  const std::optional<double>& b = reference[id].value;
  if (!a || !b) return std::nullopt;
  return *a - *b;
}

struct Gap {
  double at = 0.0;
  double value = 0.0;  // the run's less the reference's
};

// Takes the gap at `t` when both lines have a value there and it is larger
// than the largest so far, or as large and earlier.
void consider(std::optional<Gap>& largest, double t, const RunCurve& run, const RunCurve& reference) {
  const std::optional<double> a = curveValueAt(run, t);
  const std::optional<double> b = curveValueAt(reference, t);
  if (!a || !b) return;
  const Gap gap{t, *a - *b};
  // Sizes are compared without sign. The reference's points come after all of the run's, so times
  // are not in order here: with +4 held at 10 s, a -4 at 6 s replaces it.
  if (!largest || std::abs(gap.value) > std::abs(largest->value) ||
      (std::abs(gap.value) == std::abs(largest->value) && gap.at < largest->at)) {
    largest = gap;
  }
}

}  // namespace

std::optional<double> curveValueAt(const RunCurve& curve, double t) {
  const std::vector<CurvePoint>& points = curve.points();
  // Finds the first point later than t, so of several points at the same time the last one gives
  // the value.
  const auto after = std::upper_bound(points.begin(), points.end(), t,
                                      [](double time, const CurvePoint& p) { return time < p.t; });
  if (after == points.begin()) return std::nullopt;
  const CurvePoint& before = *(after - 1);
  // Tested before the join, so the last point of a piece still has its value.
  if (before.t == t) return before.value;
  if (after == points.end() || !after->joined) return std::nullopt;
  // The divisor is above zero, since before.t < t < after->t. From 25 at 0 s to 26 at 0.25 s, t =
  // 0.1 gives 25.4.
  return before.value + (after->value - before.value) * (t - before.t) / (after->t - before.t);
}

Deviation computeDeviation(const RunCurve& run, const RunFigures& runFigures, const RunCurve& reference,
                           const RunFigures& referenceFigures) {
  Deviation deviation;
  deviation.peak = difference(runFigures, referenceFigures, FigureId::Peak);
  deviation.timeToPeak = difference(runFigures, referenceFigures, FigureId::TimeToPeak);
  deviation.timeAboveLiquidus = difference(runFigures, referenceFigures, FigureId::TimeAboveLiquidus);
  std::optional<Gap> largest;
  for (const CurvePoint& p : run.points()) consider(largest, p.t, run, reference);
  for (const CurvePoint& p : reference.points()) consider(largest, p.t, run, reference);
  if (largest) {
    deviation.maxDeviation = largest->value;
    deviation.maxDeviationAt = largest->at;
  }
  return deviation;
}

}  // namespace lotrix::review
