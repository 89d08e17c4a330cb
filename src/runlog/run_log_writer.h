#pragma once
// The run log's own thread: takes time-stamped records and connection
// breaks from a bounded queue, cuts them into soldering runs and writes each
// run as a CSV (one row per record, runlog/run_csv.h) and, when the run
// ends, a PNG.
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
// Gaps: records that could not be written are never dropped silently. When
// the queue is full (the writer has stalled on a disk that does not answer)
// a record is left out and counted in its place in the queue; when the
// disk refuses rows (full) they wait, up to the queue's limit, and later
// ones are left out. A run of records left out becomes one row of the CSV,
// where it happened, with their count in its "missing" column; it counts as
// records that may carry "O=", so it ends no run. Records left out between
// runs begin the next run when the record after them starts one (they may
// have been its first), else they are only told.
//
// Index: when a run with files ends, its figures are taken from the rows
// its CSV got (review/run_reading.h, the very reading lotrix-runs does),
// judged against the window when there is one, and its row is appended to
// the folder's index (runlog/run_index.h); with a window, its picture shows
// them too.
//
// Rows reach the system whole as they are written, so a killed program
// loses none; they are put on the disk (synced) at most kSyncEvery apart
// and at a run's end, so a power loss costs at most the last second.
//
// Files: a run's files are made with its first row; while they cannot be
// (the folder cannot be written) its rows wait, and each write tries again.
// Before each write the CSV's path is checked: a file deleted or moved, its
// folder removed or unmounted, is told at once, and the run goes on in
// files that continue it (runlog/run_files.h) in the folder, made again if
// need be; until they can be made the rows wait, and go on in the first
// file should its path lead back to it.
//
//   in:  connected(), record(), interrupted() from the threads of the
//        acquisition cycle and the GUI thread; close() at the end
//   out: the files in the folder; what the run log is doing through
//        onState (runlog/run_log_state.h), at each change; failures
//        through onFailure, or as one
//        stderr line each when there is none: a failure to write is told
//        once (until writing works again); records beginning to be left
//        out are told at once, from the thread that leaves them out; a
//        gap's count is one stderr line when its row is made
//
// Threads: record() never waits for the disk: it only queues. A record
// that comes while not connected (after a break, before the next connect)
// belongs to no connection and is not logged. onFailure and onState run on
// the writer thread or, for records left out of a full queue, on the thread
// of record(), always under the writer's lock (so the states come in the
// order they were): they must not wait, nor call the writer. Once a close
// has given up waiting, nothing more is told.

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
#include "review/process_window.h"
#include "review/reference_run.h"
#include "runlog/run_chart.h"
#include "runlog/run_csv.h"
#include "runlog/run_log_state.h"
#include "runlog/run_stop.h"

namespace lotrix {

class RunFiles;

// A run that has ended, its files written: where its CSV is, and who sent
// its first stop command (the folder index's "stop" column,
// runStopColumn()).
struct EndedRun {
  std::filesystem::path csv;
  RunStop stop = RunStop::None;
  // With referenceFollowsLastIn, the run itself when it was in the window:
  // the reference of the runs after it.
  std::shared_ptr<const review::ReferenceRun> newReference{};
};

struct RunLogSettings {
  std::filesystem::path folder;
  // --station: the name in the run files' names and the index's station
  // column (runlog/station_name.h); empty: the names as they were, and the
  // computer's host name in the index.
  std::string station;
  RunChartLook look;
  // Records waiting in the queue, and rows waiting for the disk; over 15
  // minutes at 4 a second.
  std::size_t queueLimit = 4096;
  // --paste: the window each run is judged against; without it the index's
  // verdict columns stay empty and the picture has no marks of a window.
  std::optional<review::ProcessWindow> window;
  // --reference: each run's deviation from it goes into the index.
  std::optional<review::ReferenceRun> reference;
  // --reference last-in: each run in the window becomes the reference of
  // the runs after it.
  bool referenceFollowsLastIn = false;
  // Tells the user of a failure: its English is one stderr line without
  // "lotrix: ", its Russian the same for the window.
  std::function<void(const Reason&)> onFailure;
  // Tells what the run log is doing: from the start (once the folder has
  // been looked at) and at each change.
  std::function<void(const RunLogState&)> onState;
  // Each run that ended with its files, after its picture (the writer
  // thread; it must not wait, nor call the writer).
  std::function<void(const EndedRun&)> onRunEnd;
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
  // A stop command went out `at`, sent by `who` (Guard or Button): the run
  // in progress keeps who sent its first one (EndedRun::stop), and its
  // picture marks each of the guard's. Its CSV is not changed.
  void stopped(RunStop who, std::chrono::steady_clock::time_point at);
  // Returns once everything queued before the call has been handled: its
  // rows written, the picture of a run it ended saved.
  void drain();
  // Ends the run in progress after what is queued, writes its picture and
  // stops the thread, waiting for that at most `bound`. Inputs after it do
  // nothing; it may be called again, from any thread (the close deadline's
  // and the GUI thread's may meet). Returns whether the thread has finished.
  // When it has not (a hung disk), what it could not write (the records
  // still waiting or left out, and the picture of a run in progress) is
  // told in one stderr line, once, and nothing more is told through
  // onFailure; the object must then outlive the process's end, as the
  // thread may still use it.
  bool close(std::chrono::milliseconds bound = kCloseBound);

  // How long a close waits for the writer to finish.
  static constexpr std::chrono::milliseconds kCloseBound{3000};
  // How often, at most, a run's rows are put on the disk (and at its end).
  static constexpr std::chrono::milliseconds kSyncEvery{1000};

 private:
  struct Item {
    // Gap: `dropped` records were left out here, the queue being full;
    // `record` holds the first one's time stamps.
    enum class Kind { Record, Break, Gap, Stop } kind;
    RunLogRecord record;
    std::size_t dropped = 0;
    RunStop stop = RunStop::None;  // Stop: who sent it; record.steady is when
  };
  struct Run;

  void loop();
  void handle(Item& item);
  void startRun(const RunLogRecord& first);
  void append(const RunLogRecord& record);
  void leaveOut(const RunGap& gap);
  void queueRow(Run& run, const RunLogRecord& record);
  void closeGap(Run& run, bool evenIfFull);
  // Whether the run has files to write into: they are made when it has
  // none yet, and made anew when its CSV was taken away.
  bool haveFiles(Run& run);
  void useFiles(Run& run, std::unique_ptr<RunFiles> files);
  void writeRows(Run& run);
  void sync(Run& run, std::chrono::steady_clock::time_point now);
  void markStop(const Item& item);
  void endRun();
  // The run's row to the folder's index, its figures to its picture, the picture.
  void writeReviewAndPicture(Run& run);
  void tellGapBetweenRuns();
  void fail(const Reason& why);
  // One stderr line, but not once a close has given up.
  void note(const std::string& line);
  // Under the lock: tells through onFailure, or on stderr without it;
  // nothing once a close has given up.
  void tellLocked(const Reason& why);
  // Under the lock: the records left out and not yet marked changed; the
  // first of a stall is told.
  void leavingOutLocked(std::size_t queued, std::size_t held);
  // Under the lock: tells state_ through onState.
  void publishLocked();
  // Files were written: a failure told is over.
  void writtenAgain();

  const RunLogSettings settings_;
  std::optional<review::ReferenceRun> reference_;  // the settings' at first (writer thread)

  std::mutex mutex_;  // guards the members up to the thread
  std::condition_variable wake_;
  std::condition_variable handled_;  // after each batch
  std::deque<Item> queue_;
  std::uint64_t queuedTotal_ = 0;  // items queued since the start
  std::uint64_t handledTotal_ = 0;  // of those, handled
  std::size_t queuedRecords_ = 0;
  // Records queued or left out that the writer has not handled yet.
  std::size_t unwritten_ = 0;
  // Records that the writer has handled but not written: rows waiting for
  // the disk, and records left out after them.
  std::size_t waitingRows_ = 0;
  // Records left out and not marked yet: in the queue, and held by the
  // writer until their row can be made.
  std::size_t leftOutQueued_ = 0;
  std::size_t leftOutHeld_ = 0;
  std::string runName_;  // the CSV of the run in progress; empty when none
  RunLogState state_;
  bool accepting_ = false;  // connected, not closed
  bool closing_ = false;
  bool finished_ = false;  // the thread has left its loop
  bool gaveUp_ = false;    // a close has stopped waiting for the thread
  std::once_flag joined_;
  std::thread thread_;

  // The writer thread's own.
  std::unique_ptr<Run> run_;
  RunGap gapBetweenRuns_;  // records left out while no run was in progress
  bool failureShown_ = false;
};

}  // namespace lotrix
