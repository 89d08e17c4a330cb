// The figures of piecewise-linear curves whose answers are known exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "review/figures.h"

namespace lotrix::review {
namespace {

// NaN is unequal even to itself, so a break can only be recognised with std::isnan, not with ==.
constexpr double kBreak = std::numeric_limits<double>::quiet_NaN();
// Marks a figure that the curve cannot give, as opposed to one whose value is 0.
constexpr std::optional<double> kAbsent = std::nullopt;

// {t, value}; a t of kBreak is a break of the line.
using Points = std::vector<std::pair<double, double>>;

// The value paired with a kBreak is ignored. The result of `add` is not looked at, so the points
// of a case must be listed in time order.
RunCurve curveOf(const Points& points) {
  RunCurve curve;
  for (const auto& [t, value] : points) {
    if (std::isnan(t)) {
      curve.addBreak();
    } else {
      curve.add(t, value);
    }
  }
  return curve;
}

// Figures in FigureId order.
using Expected = std::array<std::optional<double>, kFigureCount>;

// `incomplete` names the figures that a break may have falsified. A figure can be absent and
// incomplete at once, like the soak in the case with a gap above liquidus.
struct Case {
  const char* name;
  Points points;
  Expected figures;
  std::set<FigureId> incomplete;
};

// TL 200 °C, soak 100..150 °C.
constexpr Thresholds kThresholds{200.0, 100.0, 150.0};

// peak, time to peak, TAL, near peak, soak, heating avg, cooling avg,
// heating max, cooling max, heat above liquidus.
const Case kCases[] = {
    {"crossings between records",
     {{0, 90}, {10, 110}, {20, 160}, {30, 190}, {40, 210}, {50, 230}, {60, 210}, {70, 190}},
     {230, 50, 30, 5, 13, 2, 2, 5, 2, 450},
     {}},
    {"two stretches above liquidus",
     {{0, 190}, {10, 210}, {20, 190}, {25, 180}, {30, 220}, {40, 180}},
     {220, 30, 17.5, 1.875, kAbsent, 8, 4, 8, 4, 125},
     {}},
    {"plateau at liquidus",
     {{0, 190}, {10, 200}, {30, 200}, {40, 190}},
     {200, 10, 20, 30, kAbsent, kAbsent, kAbsent, 1, 1, 0},
     {}},
    {"touches liquidus without crossing",
     {{0, 190}, {10, 200}, {20, 190}},
     {200, 10, 0, 10, kAbsent, kAbsent, kAbsent, 1, 1, 0},
     {}},
    {"never reaches liquidus",
     {{0, 25}, {10, 125}, {20, 175}, {30, 150}},
     {175, 20, 0, 3, 7.5, kAbsent, kAbsent, 10, 2.5, 0},
     {}},
    {"gap inside the time above liquidus",
     {{0, 190}, {10, 210}, {20, 220}, {kBreak, 0}, {30, 220}, {40, 180}},
     {220, 20, 20, 6.25, kAbsent, 20.0 / 15.0, kAbsent, 2, 4, 225},
     {FigureId::Peak, FigureId::TimeToPeak, FigureId::TimeAboveLiquidus, FigureId::NearPeak,
      FigureId::Soak, FigureId::HeatingAverage, FigureId::CoolingAverage, FigureId::HeatingMax,
      FigureId::CoolingMax, FigureId::HeatAboveLiquidus}},
    {"gap before liquidus leaves the later figures whole",
     {{0, 90}, {10, 110}, {kBreak, 0}, {20, 160}, {30, 190}, {40, 210}, {50, 230}, {60, 210}, {70, 190}},
     {230, 50, 30, 5, kAbsent, 2, 2, 3, 2, 450},
     {FigureId::Peak, FigureId::TimeToPeak, FigureId::Soak, FigureId::HeatingMax, FigureId::CoolingMax}},
    {"gaps before the first record and after the last",
     {{kBreak, 0}, {0, 190}, {10, 210}, {20, 190}, {kBreak, 0}},
     {210, 10, 10, 5, kAbsent, 2, 2, 2, 2, 50},
     {FigureId::Peak, FigureId::TimeToPeak, FigureId::Soak, FigureId::HeatingMax, FigureId::CoolingMax}},
    {"single record",
     {{0, 230}},
     {230, 0, 0, 0, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, 0},
     {}},
    {"run shorter than the rates' span",
     {{0, 190}, {2, 230}, {4, 190}},
     {230, 2, 3, 0.5, kAbsent, 20, 20, kAbsent, kAbsent, 45},
     {}},
};

class FiguresTest : public ::testing::TestWithParam<Case> {};

TEST_P(FiguresTest, GivesTheExactFigures) {
  const Case& c = GetParam();
  const RunFigures figures = computeFigures(curveOf(c.points), kThresholds);
  for (const FigureInfo& info : kFigureTable) {
    SCOPED_TRACE(std::string(info.column));
    const std::optional<double>& expected = c.figures[figureIndex(info.id)];
    const Figure& figure = figures[info.id];
    // Must be an ASSERT: the comparison below dereferences the figure's value, which is present
    // only if this holds.
    ASSERT_EQ(figure.value.has_value(), expected.has_value());
    if (expected) {
      // Interpolated crossings and quotients such as 20.0 / 15.0 need not be exact in binary,
      // hence the tolerance.
      EXPECT_NEAR(*figure.value, *expected, 1e-9);
    }
    // Checked for absent figures too, so it stays outside the `if`.
    EXPECT_EQ(figure.incomplete, c.incomplete.count(info.id) == 1);
  }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique.
// "single record" becomes "single_record"; two cases that differ only in punctuation would
// collide.
INSTANTIATE_TEST_SUITE_P(Curves, FiguresTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           std::string name;
                           for (const char* p = param.param.name; *p; ++p) {
                             // std::isalnum is undefined for negative values, which a plain char
                             // may hold, hence the cast.
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

// Unlike a single record, which has a peak and times of 0, a curve without points has no value for
// any figure.
TEST(Figures, AnEmptyCurveHasNone) {
  const RunFigures figures = computeFigures(RunCurve{}, kThresholds);
  for (const Figure& figure : figures.figures) EXPECT_FALSE(figure.value);
}

TEST(Figures, APointBeforeTheLastBreaksTheLineInsteadOfRunningBack) {
  RunCurve curve;
  ASSERT_TRUE(curve.add(0, 190));
  ASSERT_TRUE(curve.add(10, 210));
  // The point is refused, but the refusal also leaves a break behind it.
  EXPECT_FALSE(curve.add(5, 300));
  ASSERT_TRUE(curve.add(20, 190));
  EXPECT_EQ(curve.points().size(), 3u);
  // Index 2 is the point at 20 s: the refused one was not stored, yet its successor is not joined
  // to the point at 10 s.
  EXPECT_FALSE(curve.points()[2].joined);
  const RunFigures figures = computeFigures(curve, kThresholds);
  // 210 and not 300, so the refused point does not reach the figures either.
  EXPECT_EQ(*figures[FigureId::Peak].value, 210);
  // The break falls while the line is at 210 °C, above the liquidus of 200, so the time above it
  // cannot be fully known.
  EXPECT_TRUE(figures[FigureId::TimeAboveLiquidus].incomplete);
}

}  // namespace
}  // namespace lotrix::review
