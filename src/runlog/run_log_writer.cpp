#include "runlog/run_log_writer.h"

#include <QDateTime>
#include <charconv>
#include <utility>

#include "core/stderr_line.h"
#include "core/tdata.h"
#include "platform/path_text.h"
#include "platform/raw_stderr.h"
#include "protocol/record_csv.h"
#include "runlog/run_files.h"

namespace lotrix {
namespace {

QDateTime localTime(std::chrono::system_clock::time_point t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch());
  return QDateTime::fromMSecsSinceEpoch(ms.count());
}

// 2026-12-22T10:15:03.123+01:00
std::string isoTime(std::chrono::system_clock::time_point t) {
  const QDateTime local = localTime(t);
  const int offset = local.offsetFromUtc() / 60;
  const int magnitude = offset < 0 ? -offset : offset;
  const QString zone = QStringLiteral("%1%2:%3")
                           .arg(QLatin1Char(offset < 0 ? '-' : '+'))
                           .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                           .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
  return (local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + zone).toStdString();
}

// Three decimals and a point whatever the locale.
std::string seconds(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value,
                                          std::chars_format::fixed, 3);
  return error == std::errc() ? std::string(text, end) : std::string("0.000");
}

// The CSV line of one record of a run.
std::string csvLine(const RunLogRecord& record, std::chrono::steady_clock::time_point start) {
  const double elapsed = std::chrono::duration<double>(record.steady - start).count();
  return isoTime(record.framed) + ',' + seconds(elapsed) + ',' + csvRow(record.record, CsvLineEnd::CrLf);
}

// Graph lines 1 to 4 and the field each one plots.
constexpr std::array<Field, kRunChartLines> kChartFields = {
    Field::Thermocouple,
    Field::LowerHeaterTemperature,
    Field::UpperHeaterPower,
    Field::LowerHeaterPower,
};

// One stderr line: a count of records left out, of the named CSV if any.
void tellDropped(const std::string& csv, std::size_t count) {
  tellStderr("run log" + (csv.empty() ? std::string() : " " + csv) + ": " + std::to_string(count) +
             " records were not written: writing fell behind the controller");
}

}  // namespace

struct RunLogWriter::Run {
  std::chrono::steady_clock::time_point start;
  QDateTime startedAt;
  std::unique_ptr<RunFiles> files;  // nullptr once writing has failed
  std::string name;                 // the CSV's path, for messages
  std::optional<std::string> profile;
  RunChart chart;
  std::size_t dropped = 0;
  // Whole records without "O=" seen since the last whole one with it; the
  // first of them was written as the run's last row, the records after it
  // are held until the run either goes on (they become rows) or ends.
  int endsSeen = 0;
  std::vector<RunLogRecord> heldTail;
  // Rows (the header first) that the disk has not taken yet, in order.
  std::deque<std::string> unwritten;
};

RunLogWriter::RunLogWriter(RunLogSettings settings) : settings_(std::move(settings)) {
  // A picture may have to be written while the process exits (the display
  // gone), when the static objects that Qt made after the exit handler are
  // gone already: those that drawing and encoding a picture use are made
  // here, before the handler is registered.
  QByteArray bytes;
  (void)encodePng(renderRunChart(RunChart{QStringLiteral("Пайка"), 1.0, {}}, settings_.look), bytes);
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
    if (queuedRecords_ >= settings_.queueLimit) {
      // Breaks and gaps stay queued beyond the limit: one gap per stall.
      if (queue_.empty() || queue_.back().kind != Item::Kind::Gap) {
        queue_.push_back({Item::Kind::Gap, {}, 0});
        ++queuedTotal_;
      }
      ++queue_.back().dropped;
      ++unwritten_;
      return;
    }
    queue_.push_back({Item::Kind::Record, std::move(record)});
    ++queuedTotal_;
    ++queuedRecords_;
    ++unwritten_;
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
    if (!lossTold_) {
      lossTold_ = true;
      std::string lost = std::to_string(unwritten_) + " records";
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
  if (!RunFiles::checkFolder(settings_.folder, error)) fail(error);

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
      const std::size_t records = item.kind == Item::Kind::Record ? 1 : item.dropped;
      if (records != 0) {
        std::lock_guard lock(mutex_);
        unwritten_ -= records;
      }
    }
    batch.clear();
    {
      std::lock_guard lock(mutex_);
      handledTotal_ = taken;
    }
    handled_.notify_all();
    if (closing) break;
  }
  endRun();
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  handled_.notify_all();
}

void RunLogWriter::handle(Item& item) {
  if (item.kind == Item::Kind::Break) {
    endRun();
    return;
  }
  if (item.kind == Item::Kind::Gap) {
    if (run_) {
      run_->dropped += item.dropped;  // told at the run's end
    } else {
      tellDropped("", item.dropped);
    }
    return;
  }
  const RunLogRecord& record = item.record;
  const bool whole = isWholeRecord(record.record);
  const bool running = carriesProcessFlag(record.record);
  if (!run_) {
    if (whole && running) {
      startRun(record);
      append(record);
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
  run_ = std::make_unique<Run>();
  run_->start = first.steady;
  run_->startedAt = localTime(first.framed);
  Reason error;
  run_->files = RunFiles::create(settings_.folder, run_->startedAt, error);
  if (run_->files) {
    run_->name = platform::pathText(run_->files->csvPath());
    {
      std::lock_guard lock(mutex_);
      runName_ = run_->name;
    }
    run_->unwritten.push_back("time,elapsed_s," + csvHeader(CsvLineEnd::CrLf));
    writeUnwritten(*run_);
    return;
  }
  fail(error);
}

void RunLogWriter::writeUnwritten(Run& run) {
  Reason error;
  while (!run.unwritten.empty()) {
    if (!run.files->append(run.unwritten.front(), error)) {
      fail(error);  // tried again with the next row
      return;
    }
    run.unwritten.pop_front();
    failureShown_ = false;  // written again: the next failure is told
  }
}

void RunLogWriter::append(const RunLogRecord& record) {
  Run& run = *run_;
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
  if (!run.files) return;
  // A row that cannot be written (a full disk) waits with the rows after it
  // until the disk takes them again; past the queue's limit they are
  // counted instead.
  if (run.unwritten.size() < settings_.queueLimit) {
    run.unwritten.push_back(csvLine(record, run.start));
  } else {
    ++run.dropped;
  }
  writeUnwritten(run);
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
    }
  } clearName{*this};
  if (run->files) {
    writeUnwritten(*run);
    run->dropped += run->unwritten.size();
  }
  if (run->dropped != 0) tellDropped(run->name, run->dropped);
  if (!run->files) return;
  QString title = QStringLiteral("Пайка %1").arg(
      run->startedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
  if (run->profile) title += QStringLiteral(", профиль ") + QString::fromStdString(*run->profile);
  run->chart.title = title;
  Reason error;
  if (!run->files->writePicture(renderRunChart(run->chart, settings_.look), error)) fail(error);
}

void RunLogWriter::fail(const Reason& why) {
  if (failureShown_) return;
  failureShown_ = true;
  if (settings_.onFailure) {
    settings_.onFailure(Reason{"run log: ", ""} + why);
  } else {
    tellStderr("run log: " + why.english);
  }
}

}  // namespace lotrix
