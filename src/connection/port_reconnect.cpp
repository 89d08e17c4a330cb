/*
 * Decides after a failure whether to wait for the adapter, then polls until it can connect again.
 * failed() starts the timer, look() probes the port and fires onConnect, and a failed try comes
 * back to failed(), which resumes the wait. told_, reason_ and tried_ last for one wait and are
 * cleared by forget().
 */
#include "connection/port_reconnect.h"

#include <utility>

#include "connection/connection_status.h"
#include "core/failure_report.h"
#include "core/stderr_line.h"
#include "link/port_text.h"
#include "platform/port_table.h"
#include "platform/serial_device.h"

namespace lotrix {

PortReconnect::Probe PortReconnect::systemProbe() {
  return [](std::int32_t port) { return platform::portReachable(platform::PortTable::fromSystem(), port); };
}

PortReconnect::PortReconnect(bool enabled, Probe probe) : enabled_(enabled), probe_(std::move(probe)) {
  timer_.setInterval(kPeriod);
  QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
}

std::int32_t PortReconnect::readInt(const DataPoint& point) const {
  TData value;
  return point.read(value) ? value.toInt() : 0;
}

std::string PortReconnect::fieldText() const {
  TData text;
  return dataField.read(text) ? text.toStr() : std::string();
}

void PortReconnect::failed(TData& data) {
  const auto report = FailureReport::fromData(data);
  const bool ofAConnection = enabled_ && report && report->connection != 0;
  // If connection 4 had opened, its failure is a hang-up. If the retry, 5, fails to open, opened_
  // is still 4 and made_ is 5, so it counts as an own failed try.
  const bool hungUp = ofAConnection && report->connection == opened_.load();
  const bool ownOpenFailed = ofAConnection && !hungUp && report->connection == made_;
  // A try of this wait that fails as the one before it says nothing more.
  if (!ownOpenFailed || report->line != told_) onTell.fire(data);
  if (!hungUp && !ownOpenFailed) return;
  if (hungUp) {
    forget();
  } else {
    told_ = report->line;
    reason_ = report->detail;
  }
  port_ = fieldText();
  if (!timer_.isActive() && !ownOpenFailed) {
    tellStderr(ConnectionStatus::portName(port_) +
               ": waiting for the adapter to come back (--reconnect; a press of the connect button "
               "stops waiting)");
  }
  // Restarts a running timer, so the next probe comes a full period after the failure.
  timer_.start();
  onWait.fire(TData(port_));
}

void PortReconnect::held(TData& out) const { out = TData(std::int32_t{waiting() || readInt(dataState) != 0}); }

void PortReconnect::forget() {
  tried_ = false;
  told_.clear();
  reason_.clear();
}

// Fires no onEnd: in the panel the same press toggles the switch straight afterwards.
void PortReconnect::cancel(TData&) {
  timer_.stop();
  forget();
}

void PortReconnect::look() {
  if (readInt(dataState) != 0) {
    timer_.stop();
    return;
  }
  if (fieldText() != port_) {
    timer_.stop();
    forget();
    onEnd.fire();
    return;
  }
  const PortChoice port = portFromText(port_);
  // The timer keeps running, so the probe is repeated next period.
  if (!port.error.empty() || !probe_(port.number)) return;
  timer_.stop();
  if (!tried_) tellStderr(ConnectionStatus::portName(port_) + ": the adapter is back, connecting");
  tried_ = true;
  onConnect.fire();
  // Read after onConnect because entering Connected raises the count; earlier it would give the
  // previous number.
  made_ = readInt(dataConnection);
}

}  // namespace lotrix
