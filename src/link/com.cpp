#include "link/com.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/hand_over_batch.h"

namespace lotrix {

namespace {

void report(const std::string& line) { std::fprintf(stderr, "lotrix: %s\n", line.c_str()); }

}  // namespace

THICOM::THICOM() : THICOM(&platform::PortTable::fromSystem) {}

THICOM::THICOM(platform::SerialDevice::PortTableSource portTable)
    : portTable_(std::move(portTable)), device_(portTable_) {}

std::string THICOM::devicePath(std::int32_t port) { return "\\\\.\\Com" + std::to_string(port); }

std::string THICOM::modeString(std::int32_t baud, std::int32_t parityIndex) {
  static constexpr char kParities[] = "NOEMS";
  const char parity = parityIndex >= 0 && parityIndex < 5 ? kParities[parityIndex] : '?';
  return "baud=" + std::to_string(baud) + " parity=" + parity + " data=8 stop=1 " + "octs=off";
}

void THICOM::allowOpen(TData&) {
  std::lock_guard lock(mutex_);
  openAllowed_ = true;
}

void THICOM::open(TData& data) {
  // The data points are read before the lock is taken: a close on the GUI
  // thread never waits for the port field.
  const std::int32_t port = readInt(dataPort, data, kDefaultPort + 1);
  const std::int32_t baud = readInt(dataBaud, data, kBaud);
  const std::string path = devicePath(port);
  const std::string mode = modeString(baud, kParityIndex);

  std::string name = "COM" + std::to_string(port);
  if (auto device = portTable_().deviceFor(port)) name += " (" + *device + ")";

  platform::OpenResult result;
  {
    std::lock_guard lock(mutex_);
    if (!openAllowed_) return;  // a disconnect came first
    result = device_.open(path, mode);
    ++epoch_;
    if (result) openedPort_ = std::move(name);
  }
  if (!result) {
    report("cannot open the serial port: " + result.error);
    onFailure.fire();
  }
}

void THICOM::close() {
  std::lock_guard lock(mutex_);
  openAllowed_ = false;
  ++epoch_;
  device_.close();
}

void THICOM::read(TData& data) {
  const auto wanted = static_cast<std::uint32_t>(data.toInt());
  const std::size_t n = std::min<std::size_t>(wanted, platform::SerialDevice::kMaxRead);
  std::uint64_t epoch;
  {
    std::lock_guard lock(mutex_);
    epoch = epoch_;
  }

  platform::ReadResult result = device_.read(n);
  // What the chunk changes in the window goes to the GUI thread in one piece.
  const HandOverBatch batch;
  switch (result.status) {
    case platform::ReadStatus::Closed:
      return;
    case platform::ReadStatus::Ok:
      onRead.fire(TData(std::move(result.bytes)));
      return;
    case platform::ReadStatus::Error:
      onRead.fire(TData(std::string()));
      return;
    case platform::ReadStatus::HangUp:
      break;
  }

  onRead.fire(TData(std::string()));
  std::string port;
  {
    std::lock_guard lock(mutex_);
    // Only the connection that hung up, and only once: the device keeps
    // reporting the hang-up on every read until the port is closed.
    if (epoch != epoch_ || hangUpReported_ == epoch) return;
    hangUpReported_ = epoch;
    port = openedPort_;
  }
  report(port + ": the serial line hung up (was the adapter unplugged?)");
  onFailure.fire();
}

void THICOM::write(TData& data) {
  const std::string text = data.toStr();
  if (!device_.isOpen()) return;
  onWrite.fire(TData(static_cast<std::int32_t>(device_.write(text))));
}

}  // namespace lotrix
