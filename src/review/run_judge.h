#pragma once
// RunJudge: judges each soldering run against a process window as the
// window receives it, for the status line and the summary box. Runs are cut
// as the run log cuts them (protocol/run_rule.h): a whole record with "O="
// starts one; the first whole record without it is the run's last unless
// "O=" comes again before kWholeRecordsToEnd of them; a disconnect ends a
// run at once. Each record's thermocouple value is a point of the run's
// line at the seconds since the run's first record (to the millisecond, as
// the run CSV has them); a record without one breaks the line.
//
//   doRecord       one normalised record text, as the frame assembler delivers it
//   doInterrupt    the connection ended: a run in progress ends here
//   onStatus       at a run's start "" (the verdict before goes), at its end
//                  the verdict when it is in the window (UTF-8,
//                  review/review_text.h)
//   onStatusFailure  at a run's start ""; when the thermocouple first passes
//                  the window's peak limit in a run, the warning; at its end
//                  the verdict when it is out of the window
//   onAlarm        with the warning, once a run: a beep
//   onSummary      at a run's start "" (the box closes), at its end the box's
//                  lines, "\n" between them: one per figure, its caption,
//                  value, limits and verdict with "\t" between them, then
//                  the verdict
//
// With a reference run, the run's deviation from it (review/deviation.h)
// follows the verdict in the status line and the figures in the box;
// without a window it is what the status line holds at a run's end
// (onStatus), and the box lists the figures without limits, then the
// deviation. Without a window or a reference it does nothing.
//
// Threads: records come from the acquisition cycle one at a time, the
// interrupt from the GUI thread; one lock keeps them apart, and the events
// fire under it, in order (their inputs must not wait).

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/points.h"
#include "protocol/record_decoder.h"
#include "review/curve.h"
#include "review/deviation.h"
#include "review/process_window.h"
#include "review/reference_run.h"
#include "review/verdict.h"

namespace lotrix::review {

struct RunJudgeSettings {
  std::optional<ProcessWindow> window;
  std::optional<ReferenceRun> reference{};  // with neither, the judge does nothing
  // --reference last-in: while there is no reference, the status line says
  // so after the verdict.
  bool referenceLastIn = false;
  // The local time of day as "12:31", for the verdict; called as a run starts.
  std::function<std::string()> clock;
  // The time of a record's arrival.
  std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
};

class RunJudge : NonCopyable {
 public:
  explicit RunJudge(RunJudgeSettings settings = {});

  Input doRecord = input<&RunJudge::record>(this, "doRecord");
  Input doInterrupt = input<&RunJudge::interrupt>(this, "doInterrupt");
  Event onStatus{"onStatus"};
  Event onStatusFailure{"onStatusFailure"};
  Event onAlarm{"onAlarm"};
  Event onSummary{"onSummary"};

  // Puts `reference` in place of the one runs are compared with, from the
  // next run's end on; any thread.
  void setReference(std::optional<ReferenceRun> reference);

 private:
  struct Point {
    std::chrono::steady_clock::time_point at;
    std::optional<double> value;
  };

  void record(TData& data);
  void interrupt(TData&);
  void start(std::chrono::steady_clock::time_point at);
  void add(const Point& point);
  void end();

  const RunJudgeSettings settings_;
  std::optional<ReferenceRun> reference_;  // the settings' at first; under mutex_
  RecordDecoder decoder_;
  std::mutex mutex_;
  bool inRun_ = false;
  std::chrono::steady_clock::time_point start_;
  std::string clock_;
  RunCurve curve_;
  bool alarmed_ = false;
  int endsSeen_ = 0;  // whole records without "O=" since the last with it
  std::vector<Point> held_;  // after the first of them: the run's end, or rows if it goes on
};

// The box's lines as onSummary gives them; `window` and `verdict` go
// together, `deviation` with a reference.
std::string summaryText(const RunFigures& figures, const ProcessWindow* window, const Verdict* verdict,
                        const Deviation* deviation, const std::string& status);

}  // namespace lotrix::review
