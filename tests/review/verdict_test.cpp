// The verdict and the PWI on limits at and beside each edge.

#include <gtest/gtest.h>

#include "review/verdict.h"

namespace lotrix::review {
namespace {

// sac305's judged figures, each at the middle of its limits: PWI 0.
RunFigures centred() {
  // Time to peak, heating and cooling have only a high limit, so their middle is half of it: 480
  // gives 240, 3 gives 1.5 and 6 gives 3.
  RunFigures figures;
  figures[FigureId::Peak].value = 242.5;
  figures[FigureId::TimeToPeak].value = 240;
  figures[FigureId::TimeAboveLiquidus].value = 67.5;
  figures[FigureId::Soak].value = 90;
  figures[FigureId::HeatingAverage].value = 1.5;
  figures[FigureId::CoolingAverage].value = 3;
  return figures;
}

struct EdgeCase {
  FigureId figure;
  double value;
  bool in;
  double pwi;
};

TEST(Verdict, JudgesEachFigureAtAndBesideItsEdges) {
  // The PWI is the distance from the middle of the limits as a percentage of half their width. For
  // a peak within 235 to 250 the middle is 242.5 and the half width 7.5: 246.25 gives 3.75 / 7.5 =
  // 50 %, and 250.5 gives 8 / 7.5, about 106.7 %. A value exactly on a limit is still in, at 100
  // %.
  const ProcessWindow window = *builtInWindow("sac305");
  const EdgeCase cases[] = {
      {FigureId::Peak, 235, true, 100},        {FigureId::Peak, 234.99, false, 100.0 + 0.01 / 7.5 * 100},
      {FigureId::Peak, 250, true, 100},        {FigureId::Peak, 250.5, false, 100.0 + 0.5 / 7.5 * 100},
      {FigureId::Peak, 246.25, true, 50},      {FigureId::TimeAboveLiquidus, 45, true, 100},
      {FigureId::TimeAboveLiquidus, 90.5, false, 100.0 + 0.5 / 22.5 * 100},
      // A high limit alone takes 0 as its low one.
      {FigureId::HeatingAverage, 3, true, 100}, {FigureId::HeatingAverage, 3.3, false, 120},
      {FigureId::HeatingAverage, 0, true, 100}, {FigureId::TimeToPeak, 480, true, 100},
      {FigureId::TimeToPeak, 481, false, 100.0 + 1.0 / 240 * 100},
      {FigureId::Soak, 59, false, 100.0 + 1.0 / 30 * 100},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(std::string(figureInfo(c.figure).column) + " " + std::to_string(c.value));
    // The other figures start at PWI 0 in each case, so the verdict, the PWI and the out list can
    // only come from the one figure changed.
    RunFigures figures = centred();
    figures[c.figure].value = c.value;
    const Verdict verdict = judge(figures, window);
    EXPECT_EQ(verdict.in, c.in);
    ASSERT_TRUE(verdict.pwi);
    EXPECT_NEAR(*verdict.pwi, c.pwi, 1e-9);
    EXPECT_EQ(verdict.out, c.in ? std::vector<FigureId>{} : std::vector<FigureId>{c.figure});
  }
}

TEST(Verdict, TheCentreIsZeroAndTheWorstFigureSetsThePwi) {
  const ProcessWindow window = *builtInWindow("sac305");
  RunFigures figures = centred();
  EXPECT_NEAR(*judge(figures, window).pwi, 0, 1e-12);
  // The worst figure counts, not a mean: 50 % and 75 % together give 75 %. The huge NearPeak value
  // must change nothing, as the window sets no limits for it.
  figures[FigureId::Peak].value = 246.25;  // 50 %
  figures[FigureId::Soak].value = 112.5;   // 75 %
  figures[FigureId::NearPeak].value = 1e6;  // not judged by sac305
  const Verdict verdict = judge(figures, window);
  EXPECT_TRUE(verdict.in);
  EXPECT_NEAR(*verdict.pwi, 75, 1e-9);
}

TEST(Verdict, AnAbsentJudgedFigureIsOutAndLeavesThePwiAbsent) {
  const ProcessWindow window = *builtInWindow("sac305");
  RunFigures figures = centred();
  // The peak alone would give 17.5 / 7.5, about 233 %, but with a judged figure absent no PWI is
  // given at all. The out list follows the order of the figures, so Peak comes first although it
  // is changed last here.
  figures[FigureId::CoolingAverage].value.reset();
  figures[FigureId::Peak].value = 260;
  const Verdict verdict = judge(figures, window);
  EXPECT_FALSE(verdict.in);
  EXPECT_FALSE(verdict.pwi);
  EXPECT_EQ(verdict.out, (std::vector<FigureId>{FigureId::Peak, FigureId::CoolingAverage}));
}

TEST(Verdict, BuiltInWindowsHoldTheirLimits) {
  const ProcessWindow lead = *builtInWindow("sn63pb37");
  EXPECT_EQ(lead.thresholds.liquidus, 183);
  EXPECT_EQ(*lead.limit(FigureId::Peak).low, 205);
  EXPECT_EQ(*lead.limit(FigureId::TimeToPeak).high, 360);
  // A limit that is not set stays absent rather than becoming 0, and an unknown name gives no
  // window.
  EXPECT_FALSE(lead.limit(FigureId::TimeToPeak).low);
  EXPECT_FALSE(builtInWindow("sac306"));
}

}  // namespace
}  // namespace lotrix::review
