#pragma once
// Small elements and helpers for the controller link tests.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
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

// Keeps every value it receives, from any thread.
class Recorder : NonCopyable {
 public:
  Input doRecord = input<&Recorder::record>(this);

  std::vector<std::string> texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
  }
  // The values so far, which are then forgotten.
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(texts_, {});
  }
  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return texts_.size();
  }

 private:
  void record(TData& data) {
    std::lock_guard lock(mutex_);
    texts_.push_back(data.toStr());
  }

  mutable std::mutex mutex_;
  std::vector<std::string> texts_;
};

// Keeps every failure report it receives, from any thread; a value that is
// not a report is kept as an empty report with connection -1.
class FailureRecorder : NonCopyable {
 public:
  Input doRecord = input<&FailureRecorder::record>(this);

  std::vector<FailureReport> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(reports_, {});
  }
  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return reports_.size();
  }

 private:
  void record(TData& data) {
    std::lock_guard lock(mutex_);
    reports_.push_back(FailureReport::fromData(data).value_or(FailureReport{-1, {}, {}}));
  }

  mutable std::mutex mutex_;
  std::vector<FailureReport> reports_;
};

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
