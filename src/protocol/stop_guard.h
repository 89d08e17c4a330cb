#pragma once
// StopGuard: --stop-above T, the guard that presses СТОП for the technician
// when a soldering process overshoots (protocol/stop_rule.h says when).
// Without a limit (0) it does nothing at all.
//
//   doRecord   one normalised record text, as the frame assembler delivers it
//   doReset    a new stream begins (a connection has opened)
//   doWritten  integer: the count of bytes the serial port wrote (its
//              onWrite); only the answer to the guard's own onStop, on the
//              thread that fired it, is looked at
//   onStop     the stop command "S", for the serial port's write: the path
//              of the STOP button, with its failure handling
//   onTold     a FailureReport (connection 0) saying that the stop went out:
//              the stderr line, the box. Only when the port wrote the
//              command: a stop that did not go out is the port's failure.
//   onStatus   the same for the status line, Russian, UTF-8 ("СТОП
//              отправлен: термопара 262 °C ≥ 260 °C"); an empty text when
//              the next run starts
//
// Threads: records and resets one at a time (the processing chain
// serialises them); doWritten may come from any thread (the button's
// writes come on the GUI thread).

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "core/failure_report.h"
#include "core/points.h"
#include "protocol/record_decoder.h"
#include "protocol/stop_rule.h"

namespace lotrix {

class StopGuard : NonCopyable {
 public:
  // `limit`: °C, kMinStopLimit to kMaxStopLimit; 0 for no guard.
  explicit StopGuard(int limit = 0);

  Input doRecord = input<&StopGuard::record>(this, "doRecord");
  Input doReset = input<&StopGuard::reset>(this, "doReset");
  Input doWritten = input<&StopGuard::written>(this, "doWritten");
  Event onStop{"onStop"};
  Event onTold{"onTold"};
  Event onStatus{"onStatus"};

  // What is told for `stop` under `limit`.
  static FailureReport report(const StopRule::Stop& stop, int limit);

 private:
  void record(TData& data);
  void reset(TData&);
  void written(TData& data);

  RecordDecoder decoder_;
  StopRule rule_;
  bool statusShown_ = false;  // a stop is told in the status line

  std::mutex writeMutex_;  // guards the two below
  std::thread::id sending_;  // the thread inside onStop.fire(); none otherwise
  std::int32_t writtenCount_ = 0;
};

}  // namespace lotrix
