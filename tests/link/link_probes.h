#pragma once
// Small elements and helpers for the controller link tests.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/failure_report.h"
#include "core/points.h"
#include "platform/port_table.h"
#include "platform/serial_device.h"
#include "support/wait.h"

namespace lotrix::testing {

// Keeps every value it receives, from any thread, as `keep` makes it.
template <typename Kept, Kept (*keep)(TData&)>
class RecorderOf : NonCopyable {
 public:
  Input doRecord = input<&RecorderOf::record>(this);

  std::vector<Kept> kept() const {
    std::lock_guard lock(mutex_);
    return kept_;
  }
  // The values so far, which are then forgotten.
  std::vector<Kept> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(kept_, {});
  }
  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return kept_.size();
  }

 private:
  void record(TData& data) {
    Kept value = keep(data);
    std::lock_guard lock(mutex_);
    kept_.push_back(std::move(value));
  }

  mutable std::mutex mutex_;
  std::vector<Kept> kept_;
};

// Counts the passes through its input, from any thread: how many, how many
// ran at the same time at the most, and whether one ran on the thread that
// made the probe. While `hold` is set a pass waits until it is cleared;
// `during`, when set, runs inside each pass with the pass's number.
class PassProbe : NonCopyable {
 public:
  Input doPass = input<&PassProbe::pass>(this);
  std::atomic<int> count{0};
  std::atomic<int> inside{0};
  std::atomic<int> mostInside{0};
  std::atomic<bool> hold{false};
  std::atomic<bool> onCallerThread{false};
  std::function<void(int pass)> during;
  const std::thread::id caller = std::this_thread::get_id();

 private:
  void pass(TData&) {
    if (std::this_thread::get_id() == caller) onCallerThread = true;
    const int now = ++inside;
    if (now > mostInside) mostInside = now;
    while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int n = ++count;
    if (during) during(n);
    --inside;
  }
};

inline std::string textOf(TData& data) { return data.toStr(); }
// A value that is not a failure report is kept as an empty report with
// connection -1.
inline FailureReport reportOf(TData& data) {
  return FailureReport::fromData(data).value_or(FailureReport{-1, {}, {}, {}});
}

// The texts of the values.
class Recorder : public RecorderOf<std::string, &textOf> {
 public:
  std::vector<std::string> texts() const { return kept(); }
};
using FailureRecorder = RecorderOf<FailureReport, &reportOf>;

// Stands in for the connection panel's port field behind the control
// panel's data point 0: its text, or the no-value answer.
class PortField : NonCopyable {
 public:
  DataSource getText = source<&PortField::text>(this);

  void set(std::string text) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
    noValue_ = false;
  }
  void setNoValue() {
    std::lock_guard lock(mutex_);
    noValue_ = true;
  }

 private:
  void text(TData& out) {
    std::lock_guard lock(mutex_);
    out = noValue_ ? TData::noValue() : TData(text_);
  }

  std::mutex mutex_;
  std::string text_;
  bool noValue_ = false;
};

inline platform::SerialDevice::PortTableSource portTable(std::vector<std::string> environment) {
  return [environment = std::move(environment)] {
    return platform::PortTable(environment, "/nonexistent/lotrix-sysfs");
  };
}

// The lines written to stderr while body runs.
template <typename Body>
std::vector<std::string> stderrLines(Body body) {
  ::testing::internal::CaptureStderr();
  body();
  std::istringstream text(::testing::internal::GetCapturedStderr());
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

}  // namespace lotrix::testing
