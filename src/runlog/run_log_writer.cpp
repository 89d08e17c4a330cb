#include "runlog/run_log_writer.h"

#include <QDateTime>
#include <QSysInfo>
#include <array>
#include <utility>

#include "core/stderr_line.h"
#include "core/tdata.h"
#include "platform/path_text.h"
#include "platform/raw_stderr.h"
#include "protocol/record_csv.h"
#include "review/number_text.h"
#include "review/review_text.h"
#include "review/run_reading.h"
#include "review/run_summary.h"
#include "runlog/run_files.h"
#include "runlog/run_index.h"

namespace lotrix {
namespace {

QDateTime localTime(std::chrono::system_clock::time_point t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch());
  return QDateTime::fromMSecsSinceEpoch(ms.count());
}

// Graph lines 1 to 4 and the field each one plots.
constexpr std::array<Field, kRunChartLines> kChartFields = {
    Field::Thermocouple,
    Field::LowerHeaterTemperature,
    Field::UpperHeaterPower,
    Field::LowerHeaterPower,
};

// "1 record was", "3 records were".
std::string recordsWere(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " record was" : " records were");
}

// The subject of a stderr line: "run log /runs/lotrix-….csv: ".
std::string runLogOf(const std::string& csv) {
  return "run log" + (csv.empty() ? std::string() : " " + csv) + ": ";
}

const Reason kQueueBehind{
    "writing has fallen behind the controller (is the disk responding?): records are being left out, "
    "and a row of the CSV will mark the gap",
    "запись отстаёт от контроллера (диск не отвечает?): записи пропускаются, пропуск будет отмечен "
    "строкой файла"};
const Reason kDiskBehind{
    "the disk has not taken rows for too long: records are being left out, and a row of the CSV "
    "will mark the gap",
    "диск слишком долго не принимает строки: записи пропускаются, пропуск будет отмечен строкой "
    "файла"};

}  // namespace

struct RunLogWriter::Run {
  std::chrono::steady_clock::time_point start;
  QDateTime startedAt;
  // Where its rows go; nullptr until they could be made. Taken away, they
  // stay until the run goes on in new ones, in case the path leads back.
  std::unique_ptr<RunFiles> files;
  bool takenAwayTold = false;  // of these files
  std::string name;            // the CSV's path, for messages
  std::chrono::system_clock::time_point lastFramed;  // of the latest record
  std::optional<std::string> profile;
  RunChart chart;
  RunStop stop = RunStop::None;  // who sent its first stop command
  // Whole records without "O=" seen since the last whole one with it; the
  // first of them was written as the run's last row, the records after it
  // are held until the run either goes on (they become rows) or ends.
  int endsSeen = 0;
  std::vector<RunLogRecord> heldTail;
  // Rows (the header first) that the disk has not taken yet, in order, and
  // how many records each holds (a gap's row and the header: none).
  struct Row {
    std::string text;
    std::size_t records = 0;
    bool header = false;
  };
  std::deque<Row> rows;
  std::size_t waitingRecords = 0;  // in `rows`
  // Records left out after the last of `rows`: its row is made when there
  // is room for it.
  RunGap leftOut;
  // When the rows written were last put on the disk.
  std::chrono::steady_clock::time_point synced;
  // The rows written, read back as lotrix-runs reads the CSV: the header
  // once, whichever files the run goes on in.
  review::RunReading reading;
  bool headerRead = false;
  std::string firstFile;  // the name of the run's first CSV, for its index row
};

RunLogWriter::RunLogWriter(RunLogSettings settings)
    : settings_(std::move(settings)), reference_(settings_.reference) {
  // A picture may have to be written while the process exits (the display
  // gone), when the static objects that Qt made after the exit handler are
  // gone already: those that drawing and encoding a picture use are made
  // here, before the handler is registered.
  QByteArray bytes;
  (void)encodePng(renderRunChart(RunChart{QStringLiteral("Пайка"), 1.0, {}, {}}, settings_.look), bytes);
  state_.folderPrefix = platform::pathText(settings_.folder / "");
  thread_ = std::thread([this] { loop(); });
}

RunLogWriter::~RunLogWriter() { close(); }

void RunLogWriter::connected() {
  std::lock_guard lock(mutex_);
  if (!closing_) accepting_ = true;
}

void RunLogWriter::record(RunLogRecord record) {
  {
    std::lock_guard lock(mutex_);
    if (!accepting_) return;
    ++unwritten_;
    if (queuedRecords_ >= settings_.queueLimit) {
      // Breaks and gaps stay queued beyond the limit: one gap per stall,
      // with the time stamps of its first record.
      if (queue_.empty() || queue_.back().kind != Item::Kind::Gap) {
        queue_.push_back({Item::Kind::Gap, std::move(record), 0});
        ++queuedTotal_;
      }
      ++queue_.back().dropped;
      leavingOutLocked(leftOutQueued_ + 1, leftOutHeld_);
      return;
    }
    queue_.push_back({Item::Kind::Record, std::move(record)});
    ++queuedTotal_;
    ++queuedRecords_;
  }
  wake_.notify_one();
}

void RunLogWriter::interrupted() {
  {
    std::lock_guard lock(mutex_);
    if (closing_) return;
    accepting_ = false;
    queue_.push_back({Item::Kind::Break, {}});
    ++queuedTotal_;
  }
  wake_.notify_one();
}

void RunLogWriter::stopped(RunStop who, std::chrono::steady_clock::time_point at) {
  {
    std::lock_guard lock(mutex_);
    if (!accepting_) return;
    Item item{Item::Kind::Stop, {}};
    item.record.steady = at;
    item.stop = who;
    // Like breaks, beyond the queue's limit: a stop is never left out.
    queue_.push_back(std::move(item));
    ++queuedTotal_;
  }
  wake_.notify_one();
}

void RunLogWriter::drain() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = queuedTotal_;
  handled_.wait(lock, [&] { return handledTotal_ >= target; });
}

bool RunLogWriter::close(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  accepting_ = false;
  closing_ = true;
  wake_.notify_one();
  if (!handled_.wait_for(lock, bound, [this] { return finished_; })) {
    if (!gaveUp_) {
      gaveUp_ = true;
      std::string lost = std::to_string(unwritten_ + waitingRows_) + " records";
      if (!runName_.empty()) lost += " and the picture of " + runName_;
      // Straight to the descriptor: this may run while another thread holds stdio's lock.
      platform::writeRawStderr(stderrLine(
          "run log: writing did not finish within " + std::to_string(bound.count()) +
          " ms (is the disk responding?): " + lost + " were not written"));
    }
    return false;
  }
  lock.unlock();
  std::call_once(joined_, [this] { thread_.join(); });
  return true;
}

void RunLogWriter::loop() {
  // Done on the thread, so a slow or absent folder never holds up start-up.
  Reason error;
  if (RunFiles::checkFolder(settings_.folder, error)) {
    std::lock_guard lock(mutex_);
    publishLocked();
  } else {
    fail(error);
  }

  std::deque<Item> batch;
  for (;;) {
    bool closing = false;
    std::uint64_t taken = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return !queue_.empty() || closing_; });
      batch.swap(queue_);
      queuedRecords_ = 0;
      taken = queuedTotal_;
      closing = closing_;
    }
    for (Item& item : batch) {
      handle(item);
      std::lock_guard lock(mutex_);
      unwritten_ -= item.kind == Item::Kind::Record ? 1 : item.dropped;
      waitingRows_ = run_ ? run_->waitingRecords + run_->leftOut.count : 0;
      leavingOutLocked(leftOutQueued_ - (item.kind == Item::Kind::Gap ? item.dropped : 0),
                       gapBetweenRuns_.count + (run_ ? run_->leftOut.count : 0));
    }
    batch.clear();
    {
      std::lock_guard lock(mutex_);
      handledTotal_ = taken;
    }
    handled_.notify_all();
    if (closing) break;
  }
  tellGapBetweenRuns();
  endRun();
  {
    std::lock_guard lock(mutex_);
    waitingRows_ = 0;
    finished_ = true;
  }
  handled_.notify_all();
}

void RunLogWriter::handle(Item& item) {
  if (item.kind == Item::Kind::Break) {
    tellGapBetweenRuns();
    endRun();
    return;
  }
  if (item.kind == Item::Kind::Stop) {
    markStop(item);
    return;
  }
  if (item.kind == Item::Kind::Gap) {
    RunGap gap;
    gap.add(item.dropped, item.record.framed, item.record.steady);
    leaveOut(gap);
    return;
  }
  const RunLogRecord& record = item.record;
  const bool whole = isWholeRecord(record.record);
  const bool running = carriesProcessFlag(record.record);
  if (!run_) {
    if (whole && running) {
      startRun(record);
      append(record);
    } else {
      tellGapBetweenRuns();
    }
    return;
  }
  if (running) {
    // The run goes on (a damaged record with "O=" says so too): what came
    // after a record without "O=" were its rows.
    for (const RunLogRecord& held : run_->heldTail) append(held);
    run_->heldTail.clear();
    run_->endsSeen = 0;
    append(record);
    return;
  }
  if (run_->endsSeen == 0) {
    // Every record without "O=" up to the first whole one is a row; that
    // one may be the run's last.
    append(record);
    if (whole) run_->endsSeen = 1;
    return;
  }
  run_->heldTail.push_back(record);
  if (whole && ++run_->endsSeen == kWholeRecordsToEnd) endRun();
}

void RunLogWriter::startRun(const RunLogRecord& first) {
  // Records left out just before may have been the run's first: it begins
  // with them.
  const RunGap before = std::exchange(gapBetweenRuns_, {});
  run_ = std::make_unique<Run>();
  run_->start = before.count != 0 ? before.steady : first.steady;
  run_->startedAt = localTime(before.count != 0 ? before.framed : first.framed);
  run_->lastFramed = first.framed;
  if (before.count != 0) leaveOut(before);
  // The files are made as the first row is written.
}

void RunLogWriter::append(const RunLogRecord& record) {
  Run& run = *run_;
  run.lastFramed = record.framed;
  const double elapsed = std::chrono::duration<double>(record.steady - run.start).count();
  run.chart.seconds = elapsed;
  for (const DecodedField& field : record.record.fields) {
    for (int line = 0; line < kRunChartLines; ++line) {
      if (field.field == kChartFields[line]) {
        run.chart.lines[line].push_back({elapsed, TData(field.value).toReal()});
      }
    }
    if (field.field == Field::ActiveProfile && !run.profile) run.profile = escapeText(field.value);
  }
  queueRow(run, record);
  writeRows(run);
}

void RunLogWriter::leaveOut(const RunGap& gap) {
  if (!run_) {
    gapBetweenRuns_.add(gap.count, gap.framed, gap.steady);
    return;
  }
  Run& run = *run_;
  // What was left out may have carried "O=": the run goes on, and the
  // records held as its possible end are rows.
  for (const RunLogRecord& held : run.heldTail) append(held);
  run.heldTail.clear();
  run.endsSeen = 0;
  run.leftOut.add(gap.count, gap.framed, gap.steady);
  writeRows(run);
}

void RunLogWriter::queueRow(Run& run, const RunLogRecord& record) {
  if (run.rows.size() >= settings_.queueLimit) writeRows(run);  // the disk may take them again
  closeGap(run, false);
  // A row that cannot be written (a full disk, files that cannot be made)
  // waits with the rows after it until the disk takes them again; past the
  // limit records are left out, and a row marks them when there is room.
  if (run.rows.size() < settings_.queueLimit) {
    run.rows.push_back({runCsvRow(record, run.start), 1});
    ++run.waitingRecords;
  } else {
    run.leftOut.add(1, record.framed, record.steady);
  }
}

void RunLogWriter::closeGap(Run& run, bool evenIfFull) {
  if (run.leftOut.count == 0) return;
  if (!evenIfFull && run.rows.size() >= settings_.queueLimit) return;
  run.rows.push_back({runCsvGapRow(run.leftOut, run.start), 0});
  const RunGap gap = std::exchange(run.leftOut, {});
  std::lock_guard lock(mutex_);
  if (gaveUp_) return;
  tellStderr(runLogOf(run.name) + recordsWere(gap.count) + " left out from " + runCsvTime(gap.framed) +
             " on: writing fell behind the controller; a row of the CSV marks the gap");
  state_.lostInRun += gap.count;
  publishLocked();
}

bool RunLogWriter::haveFiles(Run& run) {
  if (run.files && run.files->inPlace()) {
    if (run.takenAwayTold) {
      run.takenAwayTold = false;
      note(runLogOf(run.name) + "the file is there again: the run goes on in it");
    }
    return true;
  }
  Reason error;
  if (!run.files) {
    // Not made yet (the folder could not be written): named after the start.
    auto files = RunFiles::create(settings_.folder, settings_.station, run.startedAt, error);
    if (!files) {
      fail(error);  // tried again at the next write
      return false;
    }
    useFiles(run, std::move(files));
    return true;
  }
  // Deleted, moved, unmounted or covered: the run goes on in a new pair in
  // the folder, made again if need be; the rows written before stay where
  // they went.
  const Reason gone = Reason::same(run.name + ": ") +
                      Reason{"the file is gone (deleted, moved, or its folder removed or unmounted)",
                             "файл пропал (удалён, перемещён, или его папка удалена или отключена)"};
  auto next = RunFiles::create(settings_.folder, settings_.station, localTime(run.lastFramed), error, run.startedAt);
  if (!next) {
    if (!run.takenAwayTold) {
      run.takenAwayTold = true;
      failureShown_ = true;  // this says why nothing is written
      const Reason why = gone + Reason{"; a new file cannot be made, the rows wait: ",
                                       "; новый файл создать не удалось, строки ждут: "} + error;
      std::lock_guard lock(mutex_);
      tellLocked(why);
      state_.failure = why;
      publishLocked();
    }
    return false;
  }
  run.files->giveUpPictureName();
  const std::string newName = platform::pathText(next->csvPath());
  if (run.takenAwayTold) {
    note(runLogOf(run.name) + "the run goes on in " + newName);
  } else {
    std::lock_guard lock(mutex_);
    tellLocked(gone + Reason{"; the run goes on in ", "; запись пайки продолжается в "} + Reason::same(newName));
  }
  run.takenAwayTold = false;
  useFiles(run, std::move(next));
  return true;
}

void RunLogWriter::useFiles(Run& run, std::unique_ptr<RunFiles> files) {
  run.files = std::move(files);
  run.synced = std::chrono::steady_clock::now();
  run.name = platform::pathText(run.files->csvPath());
  if (run.firstFile.empty()) run.firstFile = platform::pathText(run.files->csvPath().filename());
  run.rows.push_front({runCsvHeader(), 0, true});
  std::lock_guard lock(mutex_);
  runName_ = run.name;
  state_.file = platform::pathText(run.files->csvPath().filename());
  publishLocked();
}

void RunLogWriter::writeRows(Run& run) {
  if ((run.rows.empty() && run.leftOut.count == 0) || !haveFiles(run)) return;
  Reason error;
  for (;;) {
    while (!run.rows.empty()) {
      if (!run.files->append(run.rows.front().text, error)) {
        fail(error);  // tried again with the next row
        return;
      }
      const Run::Row& row = run.rows.front();
      if (!row.header || !std::exchange(run.headerRead, true)) run.reading.feed(row.text);
      run.waitingRecords -= row.records;
      run.rows.pop_front();
      writtenAgain();
    }
    if (run.leftOut.count == 0) break;
    closeGap(run, true);  // all written: room for the gap's row
  }
  // The rows reach the system whole as they are written, so a killed
  // program loses none; a power loss keeps what was synced, here at most
  // once a second (and at the run's end), on this thread, which the
  // reading never waits for.
  const auto now = std::chrono::steady_clock::now();
  if (now - run.synced >= kSyncEvery) sync(run, now);
}

void RunLogWriter::sync(Run& run, std::chrono::steady_clock::time_point now) {
  run.synced = now;
  Reason error;
  if (!run.files->sync(error)) fail(error);
}

void RunLogWriter::markStop(const Item& item) {
  // A stop outside a run (before its first whole record) belongs to none.
  if (!run_) return;
  if (run_->stop == RunStop::None) run_->stop = item.stop;
  if (item.stop == RunStop::Guard) {
    run_->chart.guardStops.push_back(std::chrono::duration<double>(item.record.steady - run_->start).count());
  }
}

void RunLogWriter::endRun() {
  if (!run_) return;
  std::unique_ptr<Run> run = std::move(run_);
  // Whatever comes of the picture, no run is in progress once this returns.
  struct RunNameClear {
    RunLogWriter& writer;
    ~RunNameClear() {
      std::lock_guard lock(writer.mutex_);
      writer.runName_.clear();
      writer.state_.file.clear();
      writer.state_.lostInRun = 0;
      writer.publishLocked();
    }
  } clearName{*this};
  closeGap(*run, true);
  writeRows(*run);
  // Files taken away after the last row still get the picture, in the pair
  // that continues the run.
  const bool filesThere = run->files && haveFiles(*run);
  writeRows(*run);
  if (filesThere) sync(*run, std::chrono::steady_clock::now());
  if (run->waitingRecords != 0) {
    note(runLogOf(run->name) + recordsWere(run->waitingRecords) +
         " not written: they could not be written before the run ended");
  }
  if (!filesThere) return;
  writeReviewAndPicture(*run);
}

void RunLogWriter::writeReviewAndPicture(Run& run) {
  review::RunReading::Result read = run.reading.finish();
  const review::ProcessWindow* window = settings_.window ? &*settings_.window : nullptr;
  const review::ReferenceRun* reference = reference_ ? &*reference_ : nullptr;
  review::RunSummary summary = review::summarizeRun(read.recording, run.firstFile, window, reference);
  summary.stop = runStopColumn(run.stop);
  summary.station = settings_.station.empty() ? QSysInfo::machineHostName().toStdString() : settings_.station;
  if (window) {
    RunChartWindow marks;
    marks.liquidus = window->thresholds.liquidus;
    const review::Limit& peak = window->limit(review::FigureId::Peak);
    marks.peakLow = peak.low;
    marks.peakHigh = peak.high;
    for (const review::FigureLine& line : review::figureLines(summary.figures, window, &*summary.verdict)) {
      std::string text = line.caption + ": " + line.value;
      if (!line.limits.empty()) text += " (" + line.limits + ") — " + line.verdict;
      marks.lines << QString::fromStdString(text);
    }
    marks.lines << QString::fromStdString(
        window->name + ": " + (summary.verdict->in ? review::kInWindow : review::kOutOfWindow) + ", PWI " +
        (summary.verdict->pwi ? review::numberText(*summary.verdict->pwi, 0) + " %" : std::string("—")));
    run.chart.window = std::move(marks);
  }
  if (reference) {
    RunChartReference drawn;
    for (const review::CurvePoint& point : reference->recording.curve.points()) {
      drawn.thermocouple.push_back({point.t, point.value});
    }
    QStringList lines{QStringLiteral("Эталон ") + QString::fromStdString(reference->file)};
    for (const review::DeviationLine& line : review::deviationLines(*summary.deviation)) {
      lines << QString::fromStdString(line.caption + ": " + line.value);
    }
    if (run.chart.window) {
      run.chart.window->lines << lines;
    } else {
      drawn.lines = std::move(lines);
    }
    run.chart.reference = std::move(drawn);
  }
  Reason error;
  if (!appendRunIndexRow(settings_.folder, review::indexRow(summary), error)) fail(error);
  QString title = QStringLiteral("Пайка %1").arg(
      run.startedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
  if (run.profile) title += QStringLiteral(", профиль ") + QString::fromStdString(*run.profile);
  run.chart.title = title;
  if (run.files->writePicture(renderRunChart(run.chart, settings_.look), error)) {
    writtenAgain();
  } else {
    fail(error);
  }
  std::shared_ptr<const review::ReferenceRun> newReference;
  if (settings_.referenceFollowsLastIn && summary.verdict && summary.verdict->in) {
    newReference = std::make_shared<const review::ReferenceRun>(
        review::ReferenceRun{run.firstFile, std::move(read.recording)});
    reference_ = *newReference;
  }
  if (settings_.onRunEnd) settings_.onRunEnd({run.files->csvPath(), run.stop, std::move(newReference)});
}

void RunLogWriter::tellGapBetweenRuns() {
  if (gapBetweenRuns_.count == 0) return;
  note("run log: " + recordsWere(gapBetweenRuns_.count) + " left out from " +
       runCsvTime(gapBetweenRuns_.framed) +
       " on, while no run was being written: writing fell behind the controller");
  gapBetweenRuns_ = {};
}

void RunLogWriter::note(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (!gaveUp_) tellStderr(line);
}

void RunLogWriter::fail(const Reason& why) {
  if (failureShown_) return;
  failureShown_ = true;
  std::lock_guard lock(mutex_);
  tellLocked(why);
  state_.failure = why;
  publishLocked();
}

void RunLogWriter::writtenAgain() {
  if (!failureShown_) return;
  failureShown_ = false;  // the next failure is told
  std::lock_guard lock(mutex_);
  state_.failure = {};
  publishLocked();
}

void RunLogWriter::publishLocked() {
  if (!gaveUp_ && settings_.onState) settings_.onState(state_);
}

void RunLogWriter::tellLocked(const Reason& why) {
  if (gaveUp_) return;
  const Reason told = Reason{"run log: ", ""} + why;
  if (settings_.onFailure) {
    settings_.onFailure(told);
  } else {
    tellStderr(told.english);
  }
}

void RunLogWriter::leavingOutLocked(std::size_t queued, std::size_t held) {
  const bool began = leftOutQueued_ + leftOutHeld_ == 0 && queued + held != 0;
  leftOutQueued_ = queued;
  leftOutHeld_ = held;
  if (state_.leavingOut != queued + held) {
    state_.leavingOut = queued + held;
    publishLocked();
  }
  if (!began) return;
  if (queued != 0) {
    tellLocked(kQueueBehind);
  } else {
    tellLocked((runName_.empty() ? Reason{} : Reason::same(runName_ + ": ")) + kDiskBehind);
  }
}

}  // namespace lotrix
