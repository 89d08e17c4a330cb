/*
 * Turns figures, limits, verdicts and deviations into Russian text. figureLines() gives one line
 * per row of kFigureTable, and the status texts put such pieces into one sentence. Numbers go
 * through numberText(), and a missing value becomes a dash. deviationText() joins what
 * deviationLines() builds, so both show the same wording.
 */
#include "review/review_text.h"

#include <algorithm>
#include <cmath>

#include "review/number_text.h"

namespace lotrix::review {
namespace {

// The unit is written only beside a value: 243 °C, or a lone dash.
std::string valueText(const std::optional<double>& value, int decimals, std::string_view unit) {
  return value ? numberText(*value, decimals) + " " + std::string(unit) : "—";
}

// 235 and 250 give 235…250, a high of 3 alone gives ≤ 3; no limit gives an empty string.
std::string limitsText(const Limit& limit) {
  if (limit.low && limit.high) return numberText(*limit.low) + "…" + numberText(*limit.high);
  if (limit.high) return "≤ " + numberText(*limit.high);
  if (limit.low) return "≥ " + numberText(*limit.low);
  return {};
}

bool isOut(const Verdict& verdict, FigureId id) {
  return std::find(verdict.out.begin(), verdict.out.end(), id) != verdict.out.end();
}

// "пик": the caption as it reads inside a sentence.
std::string lowerFirst(std::string_view caption) {
  // The captions begin with a capital Cyrillic letter, two bytes in UTF-8:
  // А..П (D0 90..9F) become а..п (D0 B0..BF), Р..Я (D0 A0..AF) become р..я (D1 80..8F).
  std::string text(caption);
  // П (D0 9F) becomes D0 BF by the first branch, Р (D0 A0) becomes D1 80 by the second, which must
  // change the lead byte too. Other text comes back unchanged.
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xD0) {
    const auto second = static_cast<unsigned char>(text[1]);
    if (second >= 0x90 && second <= 0x9F) {
      text[1] = static_cast<char>(second + 0x20);
    } else if (second >= 0xA0 && second <= 0xAF) {
      text[0] = static_cast<char>(0xD1);
      text[1] = static_cast<char>(second - 0x20);
    }
  }
  return text;
}

}  // namespace

std::vector<FigureLine> figureLines(const RunFigures& figures, const ProcessWindow* window,
                                    const Verdict* verdict) {
  std::vector<FigureLine> lines;
  for (const FigureInfo& info : kFigureTable) {
    const Figure& figure = figures[info.id];
    FigureLine line{std::string(info.caption), valueText(figure.value, 1, info.unit), {}, {}, false};
    if (figure.incomplete) line.value += " (неполн.)";
    // window and verdict may each be null. Limits need a window that judges the figure, and a
    // verdict is shown only beside limits.
    if (window && window->limit(info.id).judged()) {
      line.limits = limitsText(window->limit(info.id)) + " " + std::string(info.unit);
      if (verdict) {
        line.out = isOut(*verdict, info.id);
        line.verdict = line.out ? kOutOfWindow : kInWindow;
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string statusVerdictText(const std::string& clock, const RunFigures& figures,
                              const ProcessWindow& window, const Verdict& verdict) {
  std::string text = "Процесс " + clock + ": пик " +
                     valueText(figures[FigureId::Peak].value, 0, figureInfo(FigureId::Peak).unit) +
                     ", выше " + numberText(window.thresholds.liquidus, 1) + " °C " +
                     valueText(figures[FigureId::TimeAboveLiquidus].value, 0, "с") + " — ";
  if (verdict.in) {
    text += kInWindow;
  } else {
    // Only the first figure in verdict.out is named. A verdict that is not in must list at least
    // one, since front() needs an element.
    text += std::string(kOutOfWindow) + " (" + lowerFirst(figureInfo(verdict.out.front()).caption) + ")";
  }
  return text + ", PWI " + (verdict.pwi ? numberText(*verdict.pwi, 0) + " %" : std::string("—"));
}

namespace {

// "+3 °C", "−7.5 с" (a true minus sign, as the window writes it), "—".
std::string signedText(const std::optional<double>& value, std::string_view unit) {
  if (!value) return "—";
  // The sign is chosen after rounding, so -0.04 reads 0 and not −0; the magnitude is formatted
  // alone to keep numberText()'s ASCII minus out.
  const std::string digits = numberText(std::abs(*value), 1);
  const std::string sign = digits == "0" ? "" : (*value < 0 ? "−" : "+");
  return sign + digits + " " + std::string(unit);
}

}  // namespace

std::vector<DeviationLine> deviationLines(const Deviation& d) {
  std::string largest = signedText(d.maxDeviation, "°C");
  // A largest gap of 3 at 41.5 s reads +3 °C на 41.5 с; without a time the dash stands alone.
  if (d.maxDeviationAt) largest += " на " + numberText(*d.maxDeviationAt, 1) + " с";
  return {{"Δ пик", signedText(d.peak, "°C")},
          {"Δ TAL", signedText(d.timeAboveLiquidus, "с")},
          {"Δ время до пика", signedText(d.timeToPeak, "с")},
          {"наиб. отклонение", largest}};
}

std::string deviationText(const Deviation& deviation) {
  std::string text;
  for (const DeviationLine& line : deviationLines(deviation)) {
    text += (text.empty() ? "" : ", ") + line.caption + " " + line.value;
  }
  return text;
}

std::string statusDeviationText(const std::string& clock, const std::string& reference,
                                const Deviation& deviation) {
  return "Процесс " + clock + ", эталон " + reference + ": " + deviationText(deviation);
}

std::string peakWarningText(double limit, double value) {
  return "Пик " + numberText(limit, 1) + " °C превышен: " + numberText(value, 1) + " °C";
}

}  // namespace lotrix::review
