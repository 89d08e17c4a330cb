#pragma once
// The thermocouple's line over a run: its values against seconds since the
// run began, taken as linear between two neighbouring points of one piece.
// A break (a gap row, a record without a thermocouple value, a damaged
// row) ends a piece: no line joins the points on either side of it.
//
//   RunCurve curve;
//   curve.add(0.0, 25);  curve.add(0.25, 26);
//   curve.addBreak();    // the next point starts a new piece
//   curve.add(3.0, 40);
//
// Points are added in time order; a point earlier than the last one is a
// break followed by nothing (it is not kept), so the line never runs back.
// A break before the first point or after the last one (a run that begins
// or ends with a gap) counts too: the line's ends are not the run's.

#include <cstddef>
#include <vector>

namespace lotrix::review {

struct CurvePoint {
  double t = 0.0;       // seconds since the run began
  double value = 0.0;   // °C
  bool joined = false;  // a line joins it to the point before
};

class RunCurve {
 public:
  // False (and a break) when `t` is before the last point.
  bool add(double t, double value);
  void addBreak() noexcept { broken_ = true; }

  const std::vector<CurvePoint>& points() const noexcept { return points_; }
  bool empty() const noexcept { return points_.empty(); }
  // Whether the line has a break anywhere: between two points, or before
  // the first or after the last.
  bool hasBreak() const noexcept { return breaks_ != 0 || leadingBreak_ || trailingBreak(); }
  bool leadingBreak() const noexcept { return leadingBreak_; }
  bool trailingBreak() const noexcept { return broken_ && !points_.empty(); }
  void reserve(std::size_t n) { points_.reserve(n); }

 private:
  std::vector<CurvePoint> points_;
  std::size_t breaks_ = 0;  // between points
  bool leadingBreak_ = false;
  bool broken_ = false;  // the next point starts a new piece
};

}  // namespace lotrix::review
