#pragma once
// The run log's own thread: takes time-stamped records and connection
// breaks from a bounded queue, cuts them into soldering runs and writes each
// run as a CSV (one flushed row per record) and, when the run ends, a PNG.
//
// Runs: only whole records (every field the controller always sends found;
// the ninth, "O=", only comes while a process runs) decide where runs are.
// A run starts with a whole record that carries "O=" (process running) when
// none is in progress. It ends after kWholeRecordsToEnd whole records in a
// row without "O=": the first of them is its last row. A single record
// whose "O=" was lost to line noise therefore ends nothing; damaged records
// within a run are rows like any other. A break (disconnect, hang-up,
// window close) ends a run at once.
//
// CSV: a header, then per record `time` (local ISO 8601 with milliseconds
// and the UTC offset, when the record was framed), `elapsed_s` (seconds
// since the run's first record, three decimals) and the columns of
// lotrix-decode --csv (protocol/record_csv.h).
//
//   in:  connected(), record(), interrupted() from the threads of the
//        acquisition cycle and the GUI thread; close() at the end
//   out: the files in the folder; a failure is told once (until a run's
//        files can be made again) through onFailure, or as one stderr line
//        when there is none
//
// Threads: record() never waits for the disk: it only queues. When the
// queue is full (the disk has stalled) the record is dropped and counted in
// its place in the queue; the run's count of dropped records is one stderr
// line at its end (outside a run, at once). A
// record that comes while not connected (after a break, before the next
// connect) belongs to no connection and is not logged. onFailure runs on
// the writer thread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/non_copyable.h"
#include "core/reason.h"
#include "protocol/record_decoder.h"
#include "protocol/run_rule.h"
#include "runlog/run_chart.h"

namespace lotrix {

class RunFiles;

struct RunLogRecord {
  std::chrono::system_clock::time_point framed;  // for the time column
  std::chrono::steady_clock::time_point steady;  // for elapsed_s
  DecodedRecord record;
};

struct RunLogSettings {
  std::filesystem::path folder;
  RunChartLook look;
  std::size_t queueLimit = 4096;  // records waiting; over 15 minutes at 4 a second
  // Tells the user of a failure: its English is one stderr line without
  // "lotrix: ", its Russian the same for the window.
  std::function<void(const Reason&)> onFailure;
};

class RunLogWriter : NonCopyable {
 public:
  explicit RunLogWriter(RunLogSettings settings);
  // close(); the thread must have finished by then.
  ~RunLogWriter();

  void connected();
  void record(RunLogRecord record);
  // A disconnect or a hang-up: ends the run in progress.
  void interrupted();
  // Returns once everything queued before the call has been handled: its
  // rows written, the picture of a run it ended saved.
  void drain();
  // Ends the run in progress after what is queued, writes its picture and
  // stops the thread, waiting for that at most `bound`. Inputs after it do
  // nothing; it may be called again, from any thread (the close deadline's
  // and the GUI thread's may meet). Returns whether the thread has finished.
  // When it has not (a hung disk), what it could not write (the records
  // still waiting or left out, and the picture of a run in progress) is
  // told in one stderr line, once; the object must then outlive the
  // process's end, as the thread may still use it.
  bool close(std::chrono::milliseconds bound = kCloseBound);

  // How long a close waits for the writer to finish.
  static constexpr std::chrono::milliseconds kCloseBound{3000};

 private:
  struct Item {
    // Gap: `dropped` records were left out here, the queue being full.
    enum class Kind { Record, Break, Gap } kind;
    RunLogRecord record;
    std::size_t dropped = 0;
  };
  struct Run;

  void loop();
  void handle(Item& item);
  void startRun(const RunLogRecord& first);
  void append(const RunLogRecord& record);
  void writeUnwritten(Run& run);
  void endRun();
  void fail(const Reason& why);

  const RunLogSettings settings_;

  std::mutex mutex_;  // guards the members up to the thread
  std::condition_variable wake_;
  std::condition_variable handled_;  // after each batch
  std::deque<Item> queue_;
  std::uint64_t queuedTotal_ = 0;  // items queued since the start
  std::uint64_t handledTotal_ = 0;  // of those, handled
  std::size_t queuedRecords_ = 0;
  // Records queued or left out that the writer has not handled yet.
  std::size_t unwritten_ = 0;
  std::string runName_;  // the CSV of the run in progress; empty when none
  bool accepting_ = false;  // connected, not closed
  bool closing_ = false;
  bool finished_ = false;  // the thread has left its loop
  bool lossTold_ = false;
  std::once_flag joined_;
  std::thread thread_;

  // The writer thread's own.
  std::unique_ptr<Run> run_;
  bool failureShown_ = false;
};

}  // namespace lotrix
