#include "review/figures.h"

#include <algorithm>

namespace lotrix::review {
namespace {

using Points = std::vector<CurvePoint>;

// Where the line between a and b (a below `x`, b at or above it, or the
// other way round) meets `x`.
double crossing(const CurvePoint& a, const CurvePoint& b, double x) {
  return a.t + (x - a.value) / (b.value - a.value) * (b.t - a.t);
}

bool upward(const CurvePoint& a, const CurvePoint& b, double x) { return a.value < x && b.value >= x; }
bool downward(const CurvePoint& a, const CurvePoint& b, double x) { return a.value >= x && b.value < x; }

class Line {
 public:
  explicit Line(const RunCurve& curve)
      : p_(curve.points()), broken_(curve.hasBreak()), leading_(curve.leadingBreak()),
        trailing_(curve.trailingBreak()) {}

  const Points& points() const { return p_; }
  double start() const { return p_.front().t; }
  double end() const { return p_.back().t; }

  // Whether a break of the line (the span between two points that no line
  // joins, or what lies beyond its first or last point) meets [from, to].
  bool breakWithin(double from, double to) const {
    if (!broken_) return false;
    if ((leading_ && from <= start()) || (trailing_ && to >= end())) return true;
    for (std::size_t k = 1; k < p_.size(); ++k) {
      if (!p_[k].joined && p_[k - 1].t <= to && p_[k].t >= from) return true;
    }
    return false;
  }
  bool hasBreak() const { return broken_; }

  // The time the line is at or above `x`, and the area between it and `x`
  // there; the span from the first to the last moment at or above it.
  struct Above {
    double time = 0.0;
    double area = 0.0;
    std::optional<double> first, last;
  };
  Above above(double x) const {
    Above result;
    for (std::size_t k = 0; k < p_.size(); ++k) {
      const CurvePoint& b = p_[k];
      const bool joined = k > 0 && b.joined;
      if (b.value >= x) {
        const double since = joined && p_[k - 1].value < x ? crossing(p_[k - 1], b, x) : b.t;
        if (!result.first) result.first = since;
        result.last = b.t;
      } else if (joined && p_[k - 1].value >= x) {
        result.last = crossing(p_[k - 1], b, x);
      }
      if (!joined) continue;
      const CurvePoint& a = p_[k - 1];
      const double dt = b.t - a.t;
      if (a.value >= x && b.value >= x) {
        result.time += dt;
        result.area += dt * ((a.value - x) + (b.value - x)) / 2.0;
      } else if (upward(a, b, x)) {
        const double length = b.t - crossing(a, b, x);
        result.time += length;
        result.area += length * (b.value - x) / 2.0;
      } else if (downward(a, b, x)) {
        const double length = crossing(a, b, x) - a.t;
        result.time += length;
        result.area += length * (a.value - x) / 2.0;
      }
    }
    return result;
  }

  // The first upward crossing of `x` at or after `from`, on the line.
  std::optional<double> firstUpward(double x, double from) const {
    for (std::size_t k = 1; k < p_.size(); ++k) {
      if (!p_[k].joined || !upward(p_[k - 1], p_[k], x)) continue;
      const double t = crossing(p_[k - 1], p_[k], x);
      if (t >= from) return t;
    }
    return std::nullopt;
  }

  // Walking from point `i` back (or on) along its piece of line: the
  // nearest upward (downward) crossing of `x`.
  std::optional<double> upwardBefore(std::size_t i, double x) const {
    for (std::size_t k = i; k > 0 && p_[k].joined; --k) {
      if (upward(p_[k - 1], p_[k], x)) return crossing(p_[k - 1], p_[k], x);
    }
    return std::nullopt;
  }
  std::optional<double> downwardAfter(std::size_t i, double x) const {
    for (std::size_t k = i + 1; k < p_.size() && p_[k].joined; ++k) {
      if (downward(p_[k - 1], p_[k], x)) return crossing(p_[k - 1], p_[k], x);
    }
    return std::nullopt;
  }

 private:
  const Points& p_;
  bool broken_;
  bool leading_, trailing_;
};

// The figure of a stretch-based measure: its span is that of the stretches,
// the whole run when there is none.
Figure spanned(const Line& line, double value, const Line::Above& above) {
  const bool incomplete = above.first ? line.breakWithin(*above.first, *above.last) : line.hasBreak();
  return {value, incomplete};
}

// A rate over [from, to]; absent when the span has no length.
std::optional<double> rate(double rise, double from, double to) {
  if (!(to > from)) return std::nullopt;
  return rise / (to - from);
}

void largestRates(const Line& line, RunFigures& figures) {
  const Points& p = line.points();
  std::optional<double> rise, fall;
  std::size_t j = 0;
  std::size_t lastBreak = 0;  // the last point up to j that starts a piece
  for (std::size_t i = 0; i < p.size(); ++i) {
    const double target = p[i].t + kRateSpan;
    if (target > line.end()) break;
    while (p[j].t < target) {
      ++j;
      if (!p[j].joined) lastBreak = j;
    }
    if (lastBreak > i) continue;  // the 5 s after t are not one piece of line
    const double later = p[j].t == target
                             ? p[j].value
                             : p[j - 1].value + (p[j].value - p[j - 1].value) * (target - p[j - 1].t) /
                                                    (p[j].t - p[j - 1].t);
    const double r = (later - p[i].value) / kRateSpan;
    rise = std::max(rise.value_or(r), r);
    fall = std::max(fall.value_or(-r), -r);
  }
  if (fall) fall = std::max(*fall, 0.0);
  // The largest over the whole run, as the peak: a break anywhere may hide it.
  figures[FigureId::HeatingMax] = {rise, line.hasBreak()};
  figures[FigureId::CoolingMax] = {fall, line.hasBreak()};
}

}  // namespace

RunFigures computeFigures(const RunCurve& curve, const Thresholds& thresholds) {
  RunFigures figures;
  if (curve.empty()) return figures;
  const Line line(curve);
  const Points& p = curve.points();
  const double liquidus = thresholds.liquidus;

  std::size_t peak = 0;
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (p[i].value > p[peak].value) peak = i;
  }
  const double tp = p[peak].value;
  const double tPeak = p[peak].t;
  figures[FigureId::Peak] = {tp, line.hasBreak()};
  figures[FigureId::TimeToPeak] = {tPeak, line.hasBreak()};

  const Line::Above aboveLiquidus = line.above(liquidus);
  figures[FigureId::TimeAboveLiquidus] = spanned(line, aboveLiquidus.time, aboveLiquidus);
  figures[FigureId::HeatAboveLiquidus] = spanned(line, aboveLiquidus.area, aboveLiquidus);
  const Line::Above nearPeak = line.above(tp - kNearPeakBand);
  figures[FigureId::NearPeak] = spanned(line, nearPeak.time, nearPeak);

  if (const std::optional<double> soakStart = line.firstUpward(thresholds.soakMin, line.start())) {
    const std::optional<double> soakEnd = line.firstUpward(thresholds.soakMax, *soakStart);
    figures[FigureId::Soak] = {soakEnd ? std::optional(*soakEnd - *soakStart) : std::nullopt,
                               line.breakWithin(line.start(), soakEnd.value_or(line.end()))};
  } else {
    figures[FigureId::Soak] = {std::nullopt, line.hasBreak()};
  }

  const bool reachesAbove = tp > liquidus;
  const std::optional<double> up = reachesAbove ? line.upwardBefore(peak, liquidus) : std::nullopt;
  const std::optional<double> down = reachesAbove ? line.downwardAfter(peak, liquidus) : std::nullopt;
  figures[FigureId::HeatingAverage] = {up ? rate(tp - liquidus, *up, tPeak) : std::nullopt,
                                       line.breakWithin(up.value_or(line.start()), tPeak)};
  figures[FigureId::CoolingAverage] = {down ? rate(tp - liquidus, tPeak, *down) : std::nullopt,
                                       line.breakWithin(tPeak, down.value_or(line.end()))};

  largestRates(line, figures);
  return figures;
}

}  // namespace lotrix::review
