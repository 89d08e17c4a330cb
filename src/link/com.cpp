#include "link/com.h"

#include <algorithm>
#include <utility>

#include "core/hand_over_batch.h"
#include "link/port_text.h"

namespace lotrix {

namespace {

// What the user is told, in the window, for each kind of failure.
constexpr std::string_view kOpenFailed = "Не удалось открыть порт контроллера.";
constexpr std::string_view kHungUp = "Связь с контроллером потеряна.";
constexpr std::string_view kStopNotSent = "Команда СТОП не дошла до контроллера.";

// The port number a value names: a text as port_text.h reads it, any other
// value by the integer conversion.
PortChoice choosePort(const TData& value) {
  if (value.kind() == kStr) return portFromText(value.sdata.view());
  return portFromText(std::to_string(value.toInt()));
}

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
  TData number;
  const bool numbered = dataConnection.read(number);
  std::lock_guard lock(mutex_);
  openAllowed_ = true;
  connection_ = numbered ? number.toInt() : connection_ + 1;
}

void THICOM::open(TData& data) {
  // The data points are read before the lock is taken: a close on the GUI
  // thread never waits for the port field.
  TData portValue;
  if (!dataPort.read(portValue)) portValue = TData(std::int32_t{kDefaultPort + 1});
  const PortChoice port = choosePort(portValue);
  const std::int32_t baud = readInt(dataBaud, data, kBaud);

  std::string name = "COM" + std::to_string(port.number);
  // The device file behind the port ("COM3 (/dev/ttyUSB0)"); Windows' own
  // "\\.\COM3" adds nothing to the port's name.
  const auto device = portTable_().deviceFor(port.number);
  if (device && !device->starts_with("\\\\.\\")) name += " (" + *device + ")";

  platform::OpenResult result;
  std::int32_t connection;
  {
    std::lock_guard lock(mutex_);
    if (!openAllowed_) return;  // a disconnect came first
    device_.close();
    result = port.error.empty() ? device_.open(devicePath(port.number), modeString(baud, kParityIndex))
                                : platform::OpenResult{false, port.error};
    ++epoch_;
    connection = connection_;
    if (result) openedPort_ = std::move(name);
  }
  if (result) {
    onOpen.fire(TData(connection));
    return;
  }
  onFailure.fire(FailureReport::of(connection, std::string(kOpenFailed),
                                   Reason{"cannot open the serial port: ", ""} + result.error)
                     .toData());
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
  FailureReport failure;
  {
    std::lock_guard lock(mutex_);
    // Only the connection that hung up, and only once: the device keeps
    // reporting the hang-up on every read until the port is closed.
    if (epoch != epoch_ || hangUpReported_ == epoch) return;
    hangUpReported_ = epoch;
    // The system's own words where it gives them (Windows), else the
    // hang-up itself says what happened.
    const Reason what = result.error.empty()
                            ? Reason{"the serial line hung up (was the adapter unplugged?)",
                                     "линия связи оборвалась (адаптер отключён?)"}
                            : Reason{"the serial line failed: ", "линия связи оборвалась: "} + result.error;
    failure = FailureReport::of(connection_, std::string(kHungUp), Reason::same(openedPort_ + ": ") + what);
  }
  onFailure.fire(failure.toData());
}

// In this program the only write is the stop command, of the STOP button
// or of the stop guard.
void THICOM::write(TData& data) {
  const std::string text = data.toStr();
  if (!device_.isOpen()) return;
  std::uint64_t epoch;
  {
    std::lock_guard lock(mutex_);
    epoch = epoch_;
  }
  const std::size_t written = device_.write(text);
  onWrite.fire(TData(static_cast<std::int32_t>(written)));
  if (written >= text.size()) return;

  FailureReport failure;
  {
    std::lock_guard lock(mutex_);
    if (epoch != epoch_) return;  // closed or re-opened meanwhile: nothing was lost to a fault
    const std::string sent = std::to_string(written);
    const std::string all = std::to_string(text.size());
    failure = FailureReport::of(connection_, std::string(kStopNotSent),
                                Reason::same(openedPort_ + ": ") +
                                    Reason{"the stop command did not reach the controller (" + sent + " of " + all +
                                               " bytes written)",
                                           "команда не дошла до контроллера (записано байт: " + sent + " из " + all + ")"});
  }
  onFailure.fire(failure.toData());
}

}  // namespace lotrix
