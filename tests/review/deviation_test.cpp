// A run against its reference: the largest gap between the two lines over
// their common time, found at the points of either, and the differences of
// their figures.

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "review/deviation.h"

namespace lotrix::review {
namespace {

// Points (t, °C); a t of -1 is a break.
RunCurve curveOf(const std::vector<std::pair<double, double>>& points) {
  RunCurve curve;
  for (const auto& [t, value] : points) {
    if (t < 0) {
      curve.addBreak();
    } else {
      curve.add(t, value);
    }
  }
  return curve;
}

TEST(Deviation, TheLargestGapLiesAtAPointOfEitherLineWhereBothHaveOne) {
  const RunCurve ramp = curveOf({{0, 20}, {100, 220}});  // 2 °C a second
  const struct {
    const char* what;
    RunCurve run;
    RunCurve reference;
    std::optional<double> gap;
    std::optional<double> at;
  } cases[] = {
      {"at a point of the run", curveOf({{0, 20}, {50, 140}, {100, 220}}), ramp, 20.0, 50.0},
      {"at a point of the reference only", ramp, curveOf({{0, 20}, {40, 90}, {100, 220}}), 10.0, 40.0},
      {"colder counts by its size", curveOf({{0, 20}, {30, 90}, {60, 100}, {100, 220}}), ramp, -40.0, 60.0},
      {"the first of equal gaps", curveOf({{0, 30}, {50, 130}, {100, 230}}), ramp, 10.0, 0.0},
      {"only over the common time", curveOf({{0, 20}, {100, 220}, {150, 400}}), curveOf({{0, 20}, {100, 200}}), 20.0,
       100.0},
      {"not across a break of the reference", curveOf({{0, 20}, {50, 200}, {100, 220}}),
       curveOf({{0, 20}, {40, 100}, {-1, 0}, {60, 140}, {100, 220}}), 64.0, 40.0},
      {"no common time", curveOf({{200, 20}, {300, 100}}), ramp, std::nullopt, std::nullopt},
      {"an empty reference", ramp, RunCurve(), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const Deviation d = computeDeviation(c.run, RunFigures{}, c.reference, RunFigures{});
    EXPECT_EQ(d.maxDeviation, c.gap) << c.what;
    EXPECT_EQ(d.maxDeviationAt, c.at) << c.what;
  }
}

TEST(Deviation, FiguresDifferAsTheRunsLessTheReferencesWhenBothHaveThem) {
  RunFigures run;
  RunFigures reference;
  run[FigureId::Peak].value = 243.0;
  reference[FigureId::Peak].value = 250.5;
  run[FigureId::TimeToPeak].value = 200.0;
  reference[FigureId::TimeToPeak].value = 180.0;
  run[FigureId::TimeAboveLiquidus].value = 60.0;  // the reference never reached the liquidus
  const Deviation d = computeDeviation(RunCurve(), run, RunCurve(), reference);
  EXPECT_EQ(d.peak, -7.5);
  EXPECT_EQ(d.timeToPeak, 20.0);
  EXPECT_EQ(d.timeAboveLiquidus, std::nullopt);
}

TEST(Deviation, ALineHasValuesOnlyWithinItsPieces) {
  const RunCurve curve = curveOf({{0, 20}, {10, 40}, {-1, 0}, {20, 100}, {20, 110}, {30, 130}});
  EXPECT_EQ(curveValueAt(curve, -0.5), std::nullopt);
  EXPECT_EQ(curveValueAt(curve, 0), 20.0);
  EXPECT_EQ(curveValueAt(curve, 2.5), 25.0);
  EXPECT_EQ(curveValueAt(curve, 10), 40.0);
  EXPECT_EQ(curveValueAt(curve, 15), std::nullopt);  // the break
  EXPECT_EQ(curveValueAt(curve, 20), 110.0);         // the later of two points at one time
  EXPECT_EQ(curveValueAt(curve, 25), 120.0);
  EXPECT_EQ(curveValueAt(curve, 30.5), std::nullopt);
}

}  // namespace
}  // namespace lotrix::review
