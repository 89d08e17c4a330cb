/*
 * Cuts the stream of soldering records into runs and judges each at its end. record() decodes a
 * record and decides which run it belongs to; start() resets the run's state, add() grows the
 * curve and watches the peak limit, and end() computes the figures, verdict and deviation and
 * fires the texts. start(), add() and end() take no lock themselves: their caller must hold
 * mutex_.
 */
#include "review/run_judge.h"

#include <cmath>

#include "core/network_record.h"
#include "protocol/run_rule.h"
#include "protocol/telemetry_field.h"
#include "review/number_text.h"
#include "review/review_text.h"

namespace lotrix::review {

// Each row has four cells, so a deviation's row ends in two empty ones where a figure has its
// limits and verdict. `status` goes last, without a line end.
std::string summaryText(const RunFigures& figures, const ProcessWindow* window, const Verdict* verdict,
                        const Deviation* deviation, const std::string& status) {
  std::string text;
  for (const FigureLine& line : figureLines(figures, window, verdict)) {
    text += line.caption + "\t" + line.value + "\t" + line.limits + "\t" + line.verdict + "\n";
  }
  if (deviation) {
    for (const DeviationLine& line : deviationLines(*deviation)) text += line.caption + "\t" + line.value + "\t\t\n";
  }
  return text + status;
}

// reference_ copies from settings_, not from the moved-from parameter, so settings_ must stay
// declared before it.
RunJudge::RunJudge(RunJudgeSettings settings)
    : settings_(std::move(settings)), reference_(settings_.reference) {
  nameElements({{decoder_, "decoder_"}});
}

void RunJudge::record(TData& data) {
  if (!settings_.window && !settings_.reference) return;
  const auto at = settings_.now();
  const DecodedRecord record = decoder_.decode(data.toText());
  const bool whole = isWholeRecord(record);
  const bool running = carriesProcessFlag(record);
  std::optional<double> value;
  if (const std::string* text = record.lastValue(Field::Thermocouple)) value = readNumber(*text);

  std::lock_guard lock(mutex_);
  if (!inRun_) {
    if (!whole || !running) return;
    start(at);
    add({at, value});
    return;
  }
  // The run goes on, so the rows held since the supposed end belong to it and join the curve
  // before this one, in time order.
  if (running) {
    for (const Point& held : held_) add(held);
    held_.clear();
    endsSeen_ = 0;
    add({at, value});
    return;
  }
  // The first whole record without the flag is the run's last point and sets the count to 1; a
  // partial one is added but leaves the count at 0.
  if (endsSeen_ == 0) {
    add({at, value});
    if (whole) endsSeen_ = 1;
    return;
  }
  // Later ones wait: end() drops them, a new flag brings them back. The count is already 1 here,
  // so kWholeRecordsToEnd must be at least 2 for the equality to be met.
  held_.push_back({at, value});
  if (whole && ++endsSeen_ == kWholeRecordsToEnd) end();
}

void RunJudge::setReference(std::optional<ReferenceRun> reference) {
  std::lock_guard lock(mutex_);
  reference_ = std::move(reference);
}

void RunJudge::interrupt(TData&) {
  std::lock_guard lock(mutex_);
  if (inRun_) end();
}

void RunJudge::start(std::chrono::steady_clock::time_point at) {
  inRun_ = true;
  start_ = at;
  clock_ = settings_.clock ? settings_.clock() : std::string();
  curve_ = {};
  alarmed_ = false;
  endsSeen_ = 0;
  held_.clear();
  // Fired before the run's first add(), so that a peak warning from the first record is not wiped.
  onStatus.fire(TData(std::string()));
  onStatusFailure.fire(TData(std::string()));
  onSummary.fire(TData(std::string()));
}

void RunJudge::add(const Point& point) {
  if (!point.value) {
    curve_.addBreak();
    return;
  }
  // To the millisecond, as the run CSV writes elapsed_s.
  const double seconds = std::chrono::duration<double>(point.at - start_).count();
  curve_.add(std::round(seconds * 1000.0) / 1000.0, *point.value);
  if (!settings_.window) return;
  const std::optional<double>& limit = settings_.window->limit(FigureId::Peak).high;
  // Strictly above, as judge() takes a value on the limit as in: with a max of 250, 250 is silent
  // and 251 warns, once a run.
  if (limit && *point.value > *limit && !alarmed_) {
    alarmed_ = true;
    onStatusFailure.fire(TData(peakWarningText(*limit, *point.value)));
    onAlarm.fire();
  }
}

void RunJudge::end() {
  inRun_ = false;
  held_.clear();
  const ProcessWindow* window = settings_.window ? &*settings_.window : nullptr;
  const Thresholds thresholds = window ? window->thresholds : defaultThresholds();
  const RunFigures figures = computeFigures(curve_, thresholds);
  std::optional<Deviation> deviation;
  if (const std::optional<ReferenceRun>& reference = reference_) {
    deviation = computeDeviation(curve_, figures, reference->recording.curve,
                                 computeFigures(reference->recording.curve, thresholds));
  }
  if (!window) {
    if (!deviation) return;  // no reference yet
    const std::string status = statusDeviationText(clock_, reference_->file, *deviation);
    onStatus.fire(TData(status));
    onSummary.fire(TData(summaryText(figures, nullptr, nullptr, &*deviation, status)));
    return;
  }
  const Verdict verdict = judge(figures, *window);
  std::string status = statusVerdictText(clock_, figures, *window, verdict);
  if (deviation) {
    status += "; эталон " + reference_->file + ": " + deviationText(*deviation);
  } else if (settings_.referenceLastIn) {
    status += std::string("; ") + kNoReferenceYet;
  }
  if (verdict.in) {
    onStatusFailure.fire(TData(std::string()));
    onStatus.fire(TData(status));
  } else {
    onStatusFailure.fire(TData(status));
  }
  onSummary.fire(TData(summaryText(figures, window, &verdict, deviation ? &*deviation : nullptr, status)));
}

}  // namespace lotrix::review
