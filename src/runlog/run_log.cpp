/*
 * Hands record texts, connection changes and stop commands to the writer thread, and brings its
 * state back as texts for the status line. Inputs do nothing until start() makes the writer. State
 * changes can arrive on different threads, so show() compares, keeps and fires the texts under
 * textsMutex_.
 */
#include "runlog/run_log.h"

#include <chrono>
#include <utility>

#include "core/delivery.h"

namespace lotrix {

RunLog::RunLog() { nameElements({{decoder_, "decoder_"}}); }

RunLog::~RunLog() {
  // Its thread may still be inside a write that does not return: it keeps
  // what it uses until the process ends.
  if (!close()) (void)writer_.release();
}

void RunLog::start(RunLogSettings settings) {
  settings.onState = [this](const RunLogState& state) { show(state); };
  if (!Delivery::enabled()) {
    // Fires the latest texts once delivery starts; the expired weak pointer makes the handler do
    // nothing if this object is gone by then.
    Delivery::registerStartHandler([this, alive = std::weak_ptr<int>(alive_)] {
      if (alive.expired()) return;
      std::lock_guard lock(textsMutex_);
      fireTexts();
    });
  }
  writer_ = std::make_unique<RunLogWriter>(std::move(settings));
}

void RunLog::show(const RunLogState& state) {
  std::string status = runLogStatusText(state);
  std::string failing = runLogFailingText(state);
  std::lock_guard lock(textsMutex_);
  if (status == status_ && failing == failing_) return;
  // Worked out before failing_ is replaced: only a change from a failure text to none counts as
  // writing again.
  const bool writingAgain = !failing_.empty() && failing.empty();
  status_ = std::move(status);
  failing_ = std::move(failing);
  fireTexts();
  if (writingAgain) onWritingAgain.fire();
}

void RunLog::fireTexts() {
  onStatus.fire(TData(status_));
  onStatusFailure.fire(TData(failing_));
}

// Without a writer there is nothing to wait for, which counts as finished.
bool RunLog::close() { return !writer_ || writer_->close(); }

void RunLog::record(TData& data) {
  if (!writer_) return;
  // The time stamps first: the record was framed just now.
  RunLogRecord item{std::chrono::system_clock::now(), std::chrono::steady_clock::now(), {}};
  item.record = decoder_.decode(data.toText());
  writer_->record(std::move(item));
}

void RunLog::connected(TData&) {
  if (writer_) writer_->connected();
}

void RunLog::disconnected(TData&) {
  if (writer_) writer_->interrupted();
}

void RunLog::guardStop(TData&) {
  if (writer_) writer_->stopped(RunStop::Guard, std::chrono::steady_clock::now());
}

void RunLog::buttonStop(TData&) {
  if (writer_) writer_->stopped(RunStop::Button, std::chrono::steady_clock::now());
}

}  // namespace lotrix
