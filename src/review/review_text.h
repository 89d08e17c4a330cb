#pragma once
// A run's review in the window's words (Russian, UTF-8), for the status
// line, the summary box and the run's picture:
//
//   status line  "Процесс 12:31: пик 243 °C, выше 217 °C 62 с — в окне, PWI 71 %"
//                "Процесс 12:31: пик 256 °C, выше 217 °C 40 с — вне окна (пик), PWI 180 %"
//   a figure     caption "Пик", value "243 °C", limits "235…250", "в окне"
//   peak warning "Пик 250 °C превышен: 251 °C"

#include <string>
#include <vector>

#include "review/deviation.h"
#include "review/figures.h"
#include "review/process_window.h"
#include "review/verdict.h"

namespace lotrix::review {

inline constexpr const char* kInWindow = "в окне";
inline constexpr const char* kOutOfWindow = "вне окна";
// --reference last-in before any run was in the window.
inline constexpr const char* kNoReferenceYet = "эталона нет: ни один процесс ещё не в окне";

struct FigureLine {
  std::string caption;
  std::string value;   // with its unit; "—" when absent, "(неполн.)" after when incomplete
  std::string limits;  // empty when the figure is not judged
  std::string verdict; // kInWindow, kOutOfWindow, or empty when not judged
  bool out = false;
};

// Every figure, in column order; without a window, no limits or verdicts.
std::vector<FigureLine> figureLines(const RunFigures& figures, const ProcessWindow* window,
                                    const Verdict* verdict);

// `clock`: the run's start, "12:31".
std::string statusVerdictText(const std::string& clock, const RunFigures& figures,
                              const ProcessWindow& window, const Verdict& verdict);

std::string peakWarningText(double limit, double value);

// A run's deviation from its reference in the window's words, each part
// signed and "—" when absent, the largest gap last:
// "Δ пик −7 °C, Δ TAL +2 с, Δ время до пика +20 с, наиб. отклонение −12 °C на 85 с".
struct DeviationLine {
  std::string caption;  // "Δ пик"
  std::string value;    // "−7 °C"
};
std::vector<DeviationLine> deviationLines(const Deviation& deviation);
std::string deviationText(const Deviation& deviation);
// The status line at a run's end without a window: "Процесс 12:31, эталон
// FILE: " and the deviation.
std::string statusDeviationText(const std::string& clock, const std::string& reference,
                                const Deviation& deviation);

}  // namespace lotrix::review
