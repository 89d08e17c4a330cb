// The serial device on Windows: the communications handle on "\\.\COM<N>"
// with the design's calls (CreateFileA, GetCommState, BuildCommDCBA,
// SetCommState, SetCommTimeouts, ReadFile, WriteFile) and all five time-outs
// 15 ms, so the driver itself ends a read as the time-outs say.
//
// The handle is opened for overlapped I/O so that a close from another
// thread ends a read or write under way at once: each call waits for its
// own completion or for the device's wake event, and on a wake cancels its
// I/O (CancelIoEx) and waits for the cancellation to land before it returns.

#include "platform/serial_device_windows.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/serial_device.h"

namespace lotrix::platform {

namespace {

std::atomic<DWORD> injectedReadError{0};

// The system's text for an error, in UTF-8, without its closing period and
// line break.
std::string systemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (length > 0 && text != nullptr) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    message.resize(static_cast<std::size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), message.data(), bytes, nullptr, nullptr);
  }
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                              message.back() == '.')) {
    message.pop_back();
  }
  if (message.empty()) message = "error " + std::to_string(error);
  return message;
}

}  // namespace

namespace {

const Reason kInUse{" (is the port in use by another program?)", " (порт занят другой программой?)"};
const Reason kPluggedIn{" (is the adapter plugged in?)", " (адаптер подключён?)"};

}  // namespace

// Windows refuses a port that another program holds with "access denied",
// or a sharing or lock violation, depending on the driver.
Reason windows::systemError(const std::string& port, unsigned long error, Reason what) {
  if (!what.empty()) what += Reason::same(": ");
  Reason text = Reason::same(port + ": ") + what + Reason::same(systemMessage(error));
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY: text += kInUse; break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_NOT_READY: text += kPluggedIn; break;
    default: break;
  }
  return text;
}

namespace {

using windows::systemError;

// The mode string the parsed mode came from, in BuildCommDCBA's words.
std::string modeText(const SerialMode& mode) {
  return "baud=" + std::to_string(mode.baud) + " parity=" + mode.parity + " data=" + std::to_string(mode.dataBits) +
         " stop=" + std::to_string(mode.stopBits) + " octs=" + (mode.ctsFlow ? "on" : "off");
}

struct Event {
  Event() : handle(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Event() {
    if (handle != nullptr) CloseHandle(handle);
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE handle;
};

enum class Wait { Done, Woken, Failed };

}  // namespace

ReadResult windows::failedRead(unsigned long error) {
  switch (error) {
    case ERROR_TIMEOUT: return {ReadStatus::Ok, {}};
    // What the drivers of USB serial adapters give once the adapter is gone
    // (and wine once the other side of a pseudo-terminal has closed).
    case ERROR_FILE_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE:
    case ERROR_BAD_UNIT:
    case ERROR_NOT_READY:
    case ERROR_BAD_COMMAND:
    case ERROR_GEN_FAILURE:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BROKEN_PIPE:
    case ERROR_OPERATION_ABORTED:  // not by a close: the driver ended the call
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED: return {ReadStatus::HangUp, {}, Reason::same(systemMessage(error)) + kPluggedIn};
    default: return {ReadStatus::HangUp, {}, Reason::same(systemMessage(error))};
  }
}

void windows::failReadsWith(unsigned long error) { injectedReadError.store(error); }

struct SerialDevice::Native {
  HANDLE handle = INVALID_HANDLE_VALUE;
  Event wake;  // manual reset: set by wakeCalls(), stays set until the close
};

void SerialDevice::NativeRelease::operator()(Native* native) const {
  if (native->handle != INVALID_HANDLE_VALUE) CloseHandle(native->handle);
  delete native;
}

namespace {

// Whether the device's wake event is set: a close is under way.
bool woken(HANDLE wake) { return WaitForSingleObject(wake, 0) == WAIT_OBJECT_0; }

// Waits for `io` on `handle` to complete, or for the wake event; on a wake
// the I/O is cancelled and its end awaited. `transferred` is what completed.
Wait finish(HANDLE handle, HANDLE wake, OVERLAPPED& io, BOOL started, DWORD& transferred, DWORD& error) {
  transferred = 0;
  if (!started) {
    error = GetLastError();
    if (error != ERROR_IO_PENDING) return Wait::Failed;
  }
  const HANDLE events[2] = {io.hEvent, wake};
  const DWORD which = WaitForMultipleObjects(2, events, FALSE, INFINITE);
  if (which != WAIT_OBJECT_0) {
    const DWORD waitError = GetLastError();
    CancelIoEx(handle, &io);
    GetOverlappedResult(handle, &io, &transferred, TRUE);
    if (which == WAIT_OBJECT_0 + 1) return Wait::Woken;
    error = waitError;  // the wait itself failed
    return Wait::Failed;
  }
  if (!GetOverlappedResult(handle, &io, &transferred, TRUE)) {
    error = GetLastError();
    return Wait::Failed;
  }
  return Wait::Done;
}

}  // namespace

SerialDevice::NativePtr SerialDevice::openNative(const std::string& port, const std::string& device,
                                                const SerialMode& mode, Reason& error) {
  NativePtr native(new Native);
  if (native->wake.handle == nullptr) {
    error = systemError(port, GetLastError(), {"cannot create an event", "не удалось создать событие"});
    return nullptr;
  }
  // Exclusive: no sharing, as the design opens the port.
  native->handle = CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OVERLAPPED, nullptr);
  if (native->handle == INVALID_HANDLE_VALUE) {
    error = systemError(port, GetLastError());
    return nullptr;
  }
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  GetCommState(native->handle, &dcb);  // the driver's other settings; its result does not matter
  const std::string text = modeText(mode);
  if (!BuildCommDCBA(text.c_str(), &dcb)) {
    error = systemError(port, GetLastError(),
                        Reason{"bad mode string", "неверная строка режима"} + Reason::same(" \"" + text + "\""));
    return nullptr;
  }
  if (!SetCommState(native->handle, &dcb)) {
    error = systemError(port, GetLastError(),
                        {"cannot apply line settings", "не удалось задать параметры линии"});
    return nullptr;
  }
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = kTimeoutMs;
  timeouts.ReadTotalTimeoutMultiplier = kTimeoutMs;
  timeouts.ReadTotalTimeoutConstant = kTimeoutMs;
  timeouts.WriteTotalTimeoutMultiplier = kTimeoutMs;
  timeouts.WriteTotalTimeoutConstant = kTimeoutMs;
  if (!SetCommTimeouts(native->handle, &timeouts)) {
    error = systemError(port, GetLastError(), {"cannot set the time-outs", "не удалось задать тайм-ауты"});
    return nullptr;
  }
  return native;
}

void SerialDevice::wakeCalls(Native& native) { SetEvent(native.wake.handle); }

ReadResult SerialDevice::waitAfterHangUp(Native& native) {
  if (WaitForSingleObject(native.wake.handle, kTimeoutMs) == WAIT_OBJECT_0) return {ReadStatus::Closed, {}};
  return {ReadStatus::HangUp, {}};
}

ReadResult SerialDevice::readNative(Native& native, std::size_t n) {
  if (n == 0) return {ReadStatus::Ok, {}};
  if (woken(native.wake.handle)) return {ReadStatus::Closed, {}};
  if (const DWORD injected = injectedReadError.load(); injected != 0) return windows::failedRead(injected);

  Event done;
  if (done.handle == nullptr) return windows::failedRead(GetLastError());
  OVERLAPPED io{};
  io.hEvent = done.handle;
  std::string bytes(n, '\0');
  DWORD got = 0;
  DWORD error = 0;
  const BOOL started = ReadFile(native.handle, bytes.data(), static_cast<DWORD>(n), nullptr, &io);
  switch (finish(native.handle, native.wake.handle, io, started, got, error)) {
    case Wait::Woken: return {ReadStatus::Closed, {}};
    case Wait::Failed: {
      // A failure that a close under way caused is the close.
      if (woken(native.wake.handle)) return {ReadStatus::Closed, {}};
      ReadResult failed = windows::failedRead(error);
      if (failed.status != ReadStatus::Ok) return failed;
      break;  // the time-outs ended it: what came is the chunk
    }
    case Wait::Done: break;
  }
  bytes.resize(got);
  return {ReadStatus::Ok, std::move(bytes)};
}

std::size_t SerialDevice::writeNative(Native& native, std::string_view bytes, bool& hungUp) {
  Event done;
  if (done.handle == nullptr) return 0;
  OVERLAPPED io{};
  io.hEvent = done.handle;
  DWORD put = 0;
  DWORD error = 0;
  const BOOL started = WriteFile(native.handle, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &io);
  switch (finish(native.handle, native.wake.handle, io, started, put, error)) {
    case Wait::Woken: return 0;
    case Wait::Failed:
      if (error == ERROR_TIMEOUT) return put;  // the write time-outs ran out
      hungUp = !woken(native.wake.handle);
      return 0;
    case Wait::Done: break;
  }
  return put;
}

bool portReachable(const PortTable& table, int number) {
  for (const PortEntry& port : table.entries()) {
    if (port.number == number) return true;
  }
  return false;
}

}  // namespace lotrix::platform
