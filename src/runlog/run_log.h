#pragma once
// RunLog: the run log as an element of the main container. Off until
// start() is called: then each record text on doRecord is decoded and time
// stamped on the calling thread and handed to the writer thread, which
// writes one CSV and one PNG per soldering run (run_log_writer.h).
//
//   doRecord      one record text from the frame assembler (string)
//   doConnect     the connection panel entered Connected
//   doDisconnect  it entered Disconnected (a press or a hang-up): ends a run
//   doGuardStop   the guard of --stop-above sent the stop command: the run
//                 remembers it (the folder index's "guard"), its picture
//                 marks the moment; the CSV is not changed
//   doButtonStop  a person sent it with the STOP button ("button")
//   onStatus      what the run log is doing, for the status line (UTF-8,
//                 runlog/run_log_state.h): "Журнал: ожидание процесса",
//                 "Журнал: lotrix-….csv"
//   onStatusFailure  why it cannot write, or what it is leaving out (UTF-8),
//                 for the status line's red text; empty once it writes again
//   onWritingAgain   it writes again, after such a text: what told the
//                 failure can say it is over
//   close()       the program ends: ends a run, writes its picture, stops
//                 the thread, waiting at most RunLogWriter::kCloseBound for
//                 the disk. Callable while delivery is off, from any
//                 thread, more than once (the close deadline's thread and
//                 the GUI thread may both call it).
//
// Threads: doRecord and doGuardStop come from the acquisition cycle, one
// record at a time, and never wait for the disk; doConnect, doDisconnect,
// doButtonStop, start() and close() come from the GUI thread. onStatus,
// onStatusFailure and onWritingAgain fire on the writer thread (or on
// doRecord's, for records left out of a full queue), in the order of the
// changes, and only when a text changes; what changed while delivery was
// still off (the network being built) fires at start-up.

#include <memory>
#include <mutex>
#include <string>

#include "core/points.h"
#include "protocol/record_decoder.h"
#include "runlog/run_log_writer.h"

namespace lotrix {

class RunLog : NonCopyable {
 public:
  RunLog();
  // close(); a writer that did not finish (a hung disk) is left to the
  // process's end.
  ~RunLog();

  Input doRecord = input<&RunLog::record>(this, "doRecord");
  Input doConnect = input<&RunLog::connected>(this, "doConnect");
  Input doDisconnect = input<&RunLog::disconnected>(this, "doDisconnect");
  Input doGuardStop = input<&RunLog::guardStop>(this, "doGuardStop");
  Input doButtonStop = input<&RunLog::buttonStop>(this, "doButtonStop");
  Event onStatus{"onStatus"};
  Event onStatusFailure{"onStatusFailure"};
  Event onWritingAgain{"onWritingAgain"};

  // Starts logging into settings.folder. Before the first record. The
  // state goes to the events (settings.onState is not used).
  void start(RunLogSettings settings);
  // Whether the writer has finished (or there is none).
  bool close();
  bool logging() const noexcept { return writer_ != nullptr; }

 private:
  void record(TData& data);
  void connected(TData&);
  void disconnected(TData&);
  void guardStop(TData&);
  void buttonStop(TData&);
  void show(const RunLogState& state);
  void fireTexts();  // under textsMutex_

  RecordDecoder decoder_;
  std::mutex textsMutex_;
  std::string status_;   // the texts last told
  std::string failing_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::unique_ptr<RunLogWriter> writer_;
};

}  // namespace lotrix
