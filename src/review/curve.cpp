/*
 * Appends points in time order, joining each to its predecessor unless a break lies between them.
 */
#include "review/curve.h"

namespace lotrix::review {

bool RunCurve::add(double t, double value) {
  // Equal times are accepted; an earlier one is dropped and leaves a break.
  if (!points_.empty() && t < points_.back().t) {
    broken_ = true;
    return false;
  }
  const bool joined = !points_.empty() && !broken_;
  if (!points_.empty() && !joined) ++breaks_;
  if (points_.empty() && broken_) leadingBreak_ = true;
  points_.push_back({t, value, joined});
  broken_ = false;
  return true;
}

}  // namespace lotrix::review
