#pragma once
// RunWatch: tells where soldering runs start in the stream of records, by
// the run rule (protocol/run_rule.h) that the run log follows too: a whole
// record with the process flag "O=" while no run is in progress; the start
// of a new stream ends a run in progress.
//
//   doRecord    one normalised record text (blanks removed, ending in
//               "END"), as the frame assembler delivers it
//   doReset     a new stream begins (a connection has opened)
//   onRunStart  fired, with no value, for a record that starts a run, before
//               doRecord returns: so before the record goes on to the
//               decoder when both follow the same hub
//
// Threads: records and resets one at a time (the processing chain
// serialises them).


#include "core/points.h"
#include "protocol/record_decoder.h"
#include "protocol/run_rule.h"

namespace lotrix {

class RunWatch : NonCopyable {
 public:
  RunWatch();

  Input doRecord = input<&RunWatch::record>(this, "doRecord");
  Input doReset = input<&RunWatch::reset>(this, "doReset");
  Event onRunStart{"onRunStart"};

 private:
  void record(TData& data);
  void reset(TData&);

  RecordDecoder decoder_;
  RunRule rule_;
};

}  // namespace lotrix
