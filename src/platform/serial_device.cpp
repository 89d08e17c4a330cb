// The parts of the serial device that every system shares: the COM number
// and the port table, the mode string, the lifecycle of the calls on an open
// device and the memory of a hang-up.

#include "platform/serial_device.h"

#include <algorithm>
#include <optional>

namespace lotrix::platform {

namespace {

OpenResult failure(Reason reason) { return OpenResult{false, std::move(reason)}; }

// "LOTRIX_COM7", or "LOTRIX_COM7 and LOTRIX_COM9": the empty entries.
std::string emptyEntryNames(const std::vector<int>& numbers) {
  std::string names;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // The last name is joined with "and", those before it with commas: "LOTRIX_COM7, LOTRIX_COM8
    // and LOTRIX_COM9".
    if (i > 0) names += i + 1 == numbers.size() ? " and " : ", ";
    names += "LOTRIX_COM" + std::to_string(numbers[i]);
  }
  return names;
}

// A failure of a port that is not in the table, told with the empty
// entries that may be the cause.
OpenResult unmapped(Reason reason, const PortTable& table) {
  const std::vector<int>& empty = table.emptyEntries();
  if (!empty.empty()) {
    const std::string names = emptyEntryNames(empty);
    const bool several = empty.size() > 1;
    reason += {"; " + names + (several ? " are" : " is") + " set but empty",
               "; " + (several ? "переменные " + names + " заданы, но пусты" : "переменная " + names + " задана, но пуста")};
  }
  return failure(std::move(reason));
}

}  // namespace

SerialDevice::SerialDevice() : SerialDevice(&PortTable::fromSystem) {}

SerialDevice::SerialDevice(PortTableSource tableSource) : tableSource_(std::move(tableSource)) {}

SerialDevice::~SerialDevice() { close(); }

OpenResult SerialDevice::open(std::string_view windowsPath, std::string_view modeString) {
  // lifecycle_ is held throughout, so opens and closes run one after another. The old device is
  // closed before anything is checked, so a failed open leaves the object closed.
  std::lock_guard lifecycle(lifecycle_);
  closeLocked();

  auto number = comNumberFromPath(windowsPath);
  if (!number) {
    // Named as the user knows ports, without the "\\.\" device prefix.
    std::string_view name = windowsPath;
    if (name.starts_with("\\\\.\\")) name.remove_prefix(4);
    return unmapped(Reason::same(std::string(name) + ": ") +
                        Reason{"not a valid COM port (numbers start at 1)", "не порт COM (номера начинаются с 1)"},
                    tableSource_());
  }
  const std::string port = "COM" + std::to_string(*number);
  const Reason portName = Reason::same(port + ": ");

  std::string modeError;
  // Parsed before the port table is read, so a bad mode string is reported even when the port is
  // missing too.
  auto mode = parseSerialMode(modeString, &modeError);
  if (!mode) {
    const std::string quoted = std::string(modeString);
    return failure(portName + Reason{"bad mode string \"" + quoted + "\": ", "неверная строка режима «" + quoted + "»: "} +
                   Reason::same(modeError));
  }

  // One snapshot serves all the checks below, so they cannot disagree. They go from the most
  // specific reason to the most general: adapter away, entry empty, number unknown. On Windows
  // deviceFor() answers for every number from 1 up, so none of the three applies there.
  const PortTable table = tableSource_();
  auto device = table.deviceFor(*number);
  if (!device && table.isAbsent(*number)) return failure(portName + Reason{"adapter not present", "адаптер не подключён"});
  if (!device && std::binary_search(table.emptyEntries().begin(), table.emptyEntries().end(), *number)) {
    return failure(portName + Reason{"LOTRIX_" + port + " is set but empty (it should name the device file)",
                                     "переменная LOTRIX_" + port + " задана, но пуста (в ней должен быть путь к файлу устройства)"});
  }
  if (!device) {
    return unmapped(portName + Reason{"not in the port table (no USB serial adapter for it, and no LOTRIX_" + port +
                                          " in the environment)",
                                      "такого порта нет (ни USB-адаптера с этим номером, ни переменной LOTRIX_" + port +
                                          " в окружении)"},
                    table);
  }

  Reason error;
  // Runs without mutex_, so isOpen(), read() and write() on other threads need not wait for a slow
  // open; until the device is stored below they find the object closed.
  NativePtr native = openNative(port, *device, *mode, error);
  if (!native) return failure(std::move(error));

  std::lock_guard lock(mutex_);
  native_ = std::move(native);
  hungUp_ = false;
  closing_ = false;
  return OpenResult{true, {}};
}

void SerialDevice::close() {
  std::lock_guard lifecycle(lifecycle_);
  closeLocked();
}

// The caller holds lifecycle_. The order matters: closing_ first makes enter() refuse new calls,
// wakeCalls() then gets those in progress to return, and only when users_ is 0 is the device taken
// away. Moved out sooner, it could be destroyed while a read still uses it.
void SerialDevice::closeLocked() {
  NativePtr native;
  {
    std::unique_lock lock(mutex_);
    if (!native_) return;
    closing_ = true;
    wakeCalls(*native_);
    // The wait gives up mutex_ while it sleeps, which lets leave() count the last call out.
    idle_.wait(lock, [this] { return users_ == 0; });
    native = std::move(native_);
    closing_ = false;
    hungUp_ = false;
  }
  // Released outside the lock: closing a tty may wait for its output to drain.
}

bool SerialDevice::isOpen() const {
  std::lock_guard lock(mutex_);
  // False from the moment a close begins, even while calls are still finishing on the device.
  return native_ && !closing_;
}

// Counts the caller in and lends it the device. The pointer stays valid until the matching
// leave(), because closeLocked() waits for the count to reach 0; a null result was not counted and
// must not be followed by leave().
SerialDevice::Native* SerialDevice::enter() {
  std::lock_guard lock(mutex_);
  if (!native_ || closing_) return nullptr;
  ++users_;
  return native_.get();
}

void SerialDevice::leave() {
  std::lock_guard lock(mutex_);
  if (--users_ == 0) idle_.notify_all();
}

void SerialDevice::markHungUp() {
  std::lock_guard lock(mutex_);
  hungUp_ = true;
}

bool SerialDevice::hungUp() const {
  std::lock_guard lock(mutex_);
  return hungUp_;
}

ReadResult SerialDevice::read(std::size_t n) {
  // A larger request is cut down rather than refused, so a caller may get fewer bytes than it
  // asked for.
  n = std::min(n, kMaxRead);
  Native* native = enter();
  if (!native) return {ReadStatus::Closed, {}};
  // A guard object calls leave() on every way out, exceptions included; a missed leave() would
  // make the next close wait forever.
  struct Leave {
    SerialDevice* device;
    ~Leave() { device->leave(); }
  } leaveOnReturn{this};

  // A hang-up is remembered until the device is closed or opened anew, so later reads no longer
  // reach readNative().
  if (hungUp()) return waitAfterHangUp(*native);
  ReadResult result = readNative(*native, n);
  if (result.status == ReadStatus::HangUp) markHungUp();
  return result;
}

// Returns how many bytes were written; 0 also stands for empty input and for a device that is
// closed or closing.
std::size_t SerialDevice::write(std::string_view bytes) {
  if (bytes.empty()) return 0;
  Native* native = enter();
  if (!native) return 0;
  struct Leave {
    SerialDevice* device;
    ~Leave() { device->leave(); }
  } leaveOnReturn{this};

  bool hangUp = false;
  const std::size_t written = writeNative(*native, bytes, hangUp);
  // Shared with read(): a hang-up first noticed while writing sends the next read() to
  // waitAfterHangUp(). The bytes written before it are still reported.
  if (hangUp) markHungUp();
  return written;
}

}  // namespace lotrix::platform
