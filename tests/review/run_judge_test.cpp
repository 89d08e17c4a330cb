// The run judge: runs cut as the run log cuts them, the verdict for the
// status line and the box at a run's end, the peak warning once.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "protocol/event_log.h"
#include "protocol/run_rule.h"
#include "review/number_text.h"
#include "review/review_text.h"
#include "review/run_judge.h"
#include "support/delivery_on.h"

namespace lotrix::review {
namespace {

std::string recordText(double thermocouple, bool running) {
  return "WK=30VP=1.2RL=100hG=0SrSR=1WP=3WT=" + numberText(thermocouple) + "GS" +
         (running ? "O=1" : "") + "SN=40END";
}

// (t, °C) corners of a run sampled once a second.
using Corners = std::vector<std::pair<int, double>>;
const Corners kGoodRun = {{0, 25}, {60, 150}, {150, 200}, {170, 217}, {200, 243}, {230, 217}, {260, 150}};
const Corners kHotRun = {{0, 25}, {60, 150}, {150, 200}, {170, 217}, {200, 256}, {210, 217}, {260, 150}};

class RunJudging : public testing::DeliveryOn {
 protected:
  explicit RunJudging(std::optional<ProcessWindow> window = builtInWindow("sac305"),
                      std::optional<ReferenceRun> reference = std::nullopt, bool lastIn = false)
      : judge({.window = std::move(window),
               .reference = std::move(reference),
               .referenceLastIn = lastIn,
               .clock = [] { return std::string("12:31"); },
               .now = [this] {
                 return std::chrono::steady_clock::time_point(std::chrono::seconds(second));
               }}) {
    connect(judge.onStatus, log.tagged("status"));
    connect(judge.onStatusFailure, log.tagged("red"));
    connect(judge.onAlarm, log.tagged("beep"));
    connect(judge.onSummary, log.tagged("box"));
  }

  void feed(double thermocouple, bool running) {
    call(judge.doRecord, TData(recordText(thermocouple, running)));
    ++second;
  }
  // The run, then the records that end it.
  void run(const Corners& corners) {
    for (std::size_t c = 1; c < corners.size(); ++c) {
      const auto [t0, v0] = corners[c - 1];
      const auto [t1, v1] = corners[c];
      for (int t = t0; t < t1 || (c + 1 == corners.size() && t == t1); ++t) {
        feed(v0 + (v1 - v0) * (t - t0) / (t1 - t0), true);
      }
    }
  }
  void endRun() {
    for (int i = 0; i < kWholeRecordsToEnd; ++i) feed(100, false);
  }

  int second = 0;
  testing::EventLog log;
  RunJudge judge;
};

TEST_F(RunJudging, ARunInTheWindowGivesItsVerdictAndBoxAtItsEnd) {
  feed(25, false);  // no run yet
  run(kGoodRun);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"status:", "red:", "box:"}));
  endRun();
  const std::vector<std::string> ended = log.take();
  ASSERT_EQ(ended.size(), 3u);
  EXPECT_EQ(ended[0], "red:");
  // The last row is the first record without "O=", at 100 °C a second
  // after 150 °C: the figures of lotrix-runs for the same CSV.
  EXPECT_EQ(ended[1], "status:Процесс 12:31: пик 243 °C, выше 217 °C 60 с — в окне, PWI 71 %");
  const std::string box = ended[2];
  EXPECT_EQ(std::count(box.begin(), box.end(), '\n'), 10);
  EXPECT_EQ(box.substr(0, box.find('\n')), "box:Пик\t243 °C\t235…250 °C\tв окне");
  EXPECT_NE(box.find("\nВыдержка\t90 с\t60…120 с\tв окне\n"), std::string::npos) << box;
  EXPECT_NE(box.find("\nВ пределах 5 °C от пика\t11.5 с\t\t\n"), std::string::npos) << box;
  EXPECT_EQ(box.substr(box.rfind('\n') + 1), ended[1].substr(7));

  feed(30, true);  // the next run: the verdict and the box go
  EXPECT_EQ(log.take(), (std::vector<std::string>{"status:", "red:", "box:"}));
}

TEST_F(RunJudging, PassingThePeakLimitWarnsOnceAndTheVerdictNamesTheFirstFigureOut) {
  run(kHotRun);
  const std::vector<std::string> during = log.take();
  EXPECT_EQ(during, (std::vector<std::string>{"status:", "red:", "box:", "red:Пик 250 °C превышен: 250.8 °C",
                                              "beep"}));
  endRun();
  const std::vector<std::string> ended = log.take();
  ASSERT_EQ(ended.size(), 2u);
  EXPECT_EQ(ended[0], "red:Процесс 12:31: пик 256 °C, выше 217 °C 40 с — вне окна (пик), PWI 180 %");
  EXPECT_NE(ended[1].find("Пик\t256 °C\t235…250 °C\tвне окна\n"), std::string::npos) << ended[1];
}

TEST_F(RunJudging, ADisconnectEndsARunAtOnceWithWhatItHas) {
  run({{0, 25}, {60, 150}, {150, 200}, {170, 217}, {200, 243}});
  log.take();
  call(judge.doInterrupt);
  const std::vector<std::string> ended = log.take();
  ASSERT_EQ(ended.size(), 2u);
  // Never back below the liquidus: no cooling rate, out of the window.
  EXPECT_EQ(ended[0], "red:Процесс 12:31: пик 243 °C, выше 217 °C 30 с — вне окна (выше ликвидуса), PWI —");
  EXPECT_NE(ended[1].find("Охлаждение, среднее\t—\t≤ 6 °C/с\tвне окна\n"), std::string::npos) << ended[1];
  call(judge.doInterrupt);  // no run: nothing
  EXPECT_TRUE(log.take().empty());
}

// The good run as a reference, a point a second as the judge takes it.
ReferenceRun goodReference() {
  ReferenceRun reference{"good.csv", {}};
  for (std::size_t c = 1; c < kGoodRun.size(); ++c) {
    const auto [t0, v0] = kGoodRun[c - 1];
    const auto [t1, v1] = kGoodRun[c];
    for (int t = t0; t < t1 || (c + 1 == kGoodRun.size() && t == t1); ++t) {
      reference.recording.curve.add(t, v0 + (v1 - v0) * (t - t0) / (t1 - t0));
    }
  }
  return reference;
}

// The hot run against the good one: 13 °C higher at the same time, 20 s
// shorter above 217 °C, and 26.8 °C colder 30 s after the peak, where the
// good run is at 217 °C and the hot one, falling since 210 s, at 190.2 °C.
const std::string kHotAgainstGood =
    "Δ пик +13 °C, Δ TAL −20 с, Δ время до пика 0 с, наиб. отклонение −26.8 °C на 230 с";

class RunJudgingWithReference : public RunJudging {
 protected:
  RunJudgingWithReference() : RunJudging(builtInWindow("sac305"), goodReference()) {}
};

TEST_F(RunJudgingWithReference, TheDeviationFollowsTheVerdictAndTheFigures) {
  run(kHotRun);
  log.take();
  endRun();
  const std::vector<std::string> ended = log.take();
  ASSERT_EQ(ended.size(), 2u);
  EXPECT_EQ(ended[0], "red:Процесс 12:31: пик 256 °C, выше 217 °C 40 с — вне окна (пик), PWI 180 %; эталон good.csv: " +
                          kHotAgainstGood);
  EXPECT_NE(ended[1].find("\nΔ пик\t+13 °C\t\t\nΔ TAL\t−20 с\t\t\nΔ время до пика\t0 с\t\t\n"
                          "наиб. отклонение\t−26.8 °C на 230 с\t\t\n"),
            std::string::npos)
      << ended[1];
}

class RunJudgingAgainstAReferenceOnly : public RunJudging {
 protected:
  RunJudgingAgainstAReferenceOnly() : RunJudging(std::nullopt, goodReference()) {}
};

TEST_F(RunJudgingAgainstAReferenceOnly, TheStatusLineHoldsTheDeviationAndNothingIsJudged) {
  run(kHotRun);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"status:", "red:", "box:"}));  // no peak warning
  endRun();
  const std::vector<std::string> ended = log.take();
  ASSERT_EQ(ended.size(), 2u);
  EXPECT_EQ(ended[0], "status:Процесс 12:31, эталон good.csv: " + kHotAgainstGood);
  EXPECT_EQ(ended[1].substr(0, ended[1].find('\n')), "box:Пик\t256 °C\t\t");
  EXPECT_EQ(ended[1].find("вне окна"), std::string::npos) << ended[1];
}

class RunJudgingLastIn : public RunJudging {
 protected:
  RunJudgingLastIn() : RunJudging(builtInWindow("sac305"), std::nullopt, true) {}
};

TEST_F(RunJudgingLastIn, SaysThereIsNoReferenceYetUntilOneIsSet) {
  run(kHotRun);
  endRun();
  const std::vector<std::string> before = log.take();
  EXPECT_TRUE(before[before.size() - 2].ends_with(std::string("PWI 180 %; ") + kNoReferenceYet))
      << before[before.size() - 2];
  judge.setReference(goodReference());
  run(kHotRun);
  endRun();
  const std::vector<std::string> ended = log.take();
  EXPECT_TRUE(ended[ended.size() - 2].ends_with(kHotAgainstGood)) << ended[ended.size() - 2];
}

class RunJudgingWithoutWindow : public RunJudging {
 protected:
  RunJudgingWithoutWindow() : RunJudging(std::nullopt) {}
};

TEST_F(RunJudgingWithoutWindow, DoesNothing) {
  run(kHotRun);
  endRun();
  EXPECT_TRUE(log.take().empty());
}

}  // namespace
}  // namespace lotrix::review
