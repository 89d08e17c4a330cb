#pragma once
// How a run differs from its reference run: the differences of three of
// their figures (this run's less the reference's) and the largest gap
// between their thermocouple lines over the time both have a line.
//
// Both lines are taken as linear in elapsed_s between neighbouring points
// of one piece (review/curve.h); at a break neither has a value. The gap
// between two such lines is largest at a point of one of them, so it is
// looked for at every point of either that lies where the other has a
// value.
//
//   in:  the run's line and figures, the reference's line and figures
//   out: Δ peak (°C), Δ time to peak (s), Δ TAL (s), each absent when either
//        run lacks the figure; max_dev_c, this run's temperature less the
//        reference's where the two lines lie farthest apart (the first such
//        time when several tie), and max_dev_at_s, that time; absent when
//        the lines share no time

#include <optional>

#include "review/curve.h"
#include "review/figures.h"

namespace lotrix::review {

struct Deviation {
  std::optional<double> peak;
  std::optional<double> timeToPeak;
  std::optional<double> timeAboveLiquidus;
  std::optional<double> maxDeviation;    // max_dev_c
  std::optional<double> maxDeviationAt;  // max_dev_at_s
};

Deviation computeDeviation(const RunCurve& run, const RunFigures& runFigures, const RunCurve& reference,
                           const RunFigures& referenceFigures);

// The line's value at `t`, linear between two points of one piece; absent
// outside its pieces.
std::optional<double> curveValueAt(const RunCurve& curve, double t);

}  // namespace lotrix::review
