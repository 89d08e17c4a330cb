#pragma once
// The POSIX stand-in for a Windows communications handle on "\\.\ComN".
//
// open() resolves the COM number through a port table, opens the device
// exclusively (TIOCEXCL, and flock so that a second open fails even for
// root), puts it in raw mode and applies the mode string. read() and write()
// follow the designed time-outs of 15 ms: see each call.
//
// Threads: open, close, read and write may be called from different threads.
// close() (also from open() and the destructor) wakes any read or write in
// progress, which then returns Closed / 0 promptly, and closes the
// descriptor only once no call is using it any more. A write may run while a
// read is blocked.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "core/reason.h"
#include "platform/port_table.h"
#include "platform/serial_mode.h"

namespace lotrix::platform {

enum class ReadStatus {
  Ok,       // bytes holds what arrived within the time-outs; empty when nothing did
  // The line is gone: the other side closed (pty master), the adapter was
  // unplugged, or (Windows) the system failed the read or its wait with any
  // error but a time-out; the connection ends.
  HangUp,
  Closed,   // the device is not open, or was closed while the read waited
  Error,    // POSIX: any other failure of the device
};

struct ReadResult {
  ReadStatus status = ReadStatus::Closed;
  std::string bytes;  // empty unless status is Ok
  // HangUp on Windows: the system's message for the error, with the hint
  // "(is the adapter plugged in?)" for the errors of a removed adapter;
  // empty where the hang-up says all there is (POSIX).
  Reason error;

  ReadResult() = default;
  ReadResult(ReadStatus readStatus, std::string readBytes, Reason why = {})
      : status(readStatus), bytes(std::move(readBytes)), error(std::move(why)) {}
};

struct OpenResult {
  bool ok = false;
  // Why not, when !ok: one line in English, e.g.
  // "COM3: /dev/ttyUSB0: Permission denied (is the user in the dialout group?)",
  // and the same in Russian for the window.
  Reason error;
  explicit operator bool() const { return ok; }
};

class SerialDevice {
 public:
  using PortTableSource = std::function<PortTable()>;

  static constexpr std::size_t kMaxRead = 4096;
  static constexpr int kTimeoutMs = 15;
  // How long a read lets bytes gather once they flow, instead of waking for
  // each one; the most a read returns later than its time-outs say. The
  // acquisition timer's period: a read looks at the line as often as the
  // timer would.
  static constexpr int kGatherMs = 10;
  // The gathers while the line streams: the last read filled up at the
  // line's full speed without a pause (records back to back). The most a
  // read then returns later than its time-outs say.
  static constexpr int kStreamGatherMs = 30;

  // The table is asked for afresh at each open.
  SerialDevice();  // PortTable::fromSystem
  explicit SerialDevice(PortTableSource tableSource);
  ~SerialDevice();
  SerialDevice(const SerialDevice&) = delete;
  SerialDevice& operator=(const SerialDevice&) = delete;

  // Closes first, then opens windowsPath ("\\.\Com3", "COM3") with the mode
  // string (see serial_mode.h). On any failure the device stays closed.
  OpenResult open(std::string_view windowsPath, std::string_view modeString);
  // Does nothing when closed.
  void close();
  bool isOpen() const;

  // Up to n bytes (n is capped at kMaxRead). Returns as soon as n bytes have
  // arrived, or 15 ms after a byte with no further byte, or when 15*n+15 ms
  // have passed since the call; n == 0 returns at once.
  //
  // The time-outs are minimums and the lateness is bounded: a read never
  // returns earlier than they say, and at most kGatherMs later
  // (kStreamGatherMs while the line streams, see below). Once a byte has
  // come, the read sleeps kGatherMs, or until the bytes still missing can
  // have come at the line's speed if that is sooner (cut short by a close,
  // never past its deadlines), and then takes all bytes that are there,
  // rather than waking at every byte; the 15 ms after a byte run from when
  // it was taken, at most kGatherMs after it came. So a read that fills up
  // at the line rate returns when its last byte is due, and at 9600 baud
  // the reading thread wakes about 110 times a second instead of about 1000.
  //
  // While the line streams (the previous read filled up with every take as
  // large as the line could carry), the sleeps are kStreamGatherMs long, and
  // may run past the inter-byte deadline: the reading thread wakes about 40
  // times a second at 9600 baud. The first take that falls short, or finds
  // nothing, goes back to kGatherMs. So when a stream stops, the read that
  // sees it returns up to kStreamGatherMs late (never early), and a pause of
  // less than that right after a stream may leave two bursts in one read.
  //
  // Between bursts (records a few times a second, the line quiet for the
  // inter-byte time-out after each), the first byte of a burst starts one
  // sleep as long as the longest of the last four bursts took on the line,
  // an eighth and two bytes more (the numbers in a record vary; capped by
  // the bytes still missing and the total time-out), so that one take has
  // the whole burst. A take that falls short of what the line could have
  // carried, in any state, shows that the line went quiet: the read then
  // waits for the next byte or the inter-byte deadline instead of sleeping
  // again. So a record costs the reading thread three wakes (its first byte,
  // its gather, the time-out after it) instead of one per kGatherMs, and its
  // read returns late by what the gather waited past its last byte: a few
  // bytes' time for records of the usual length, at most the time of the
  // longest recent burst for a much shorter one, never more than one
  // read's worth of the line (n bytes). What arrives, and in which order, is
  // the same in every state; only where the chunks are cut may differ.
  //
  // A hang-up is reported at once (at the end of a gather while bytes
  // flow), with nothing read (bytes that arrived in the same read before it
  // are returned as Ok first). The device remembers it: every later read
  // until close() waits 15 ms (cut short by a close) and then reports HangUp
  // again, so a caller reading in a loop does not spin. The descriptor stays
  // open until close().
  ReadResult read(std::size_t n);

  // Sends all of bytes within 15*len+15 ms. Returns bytes.size() on success,
  // 0 when closed, on failure, on time-out, or when closed meanwhile.
  std::size_t write(std::string_view bytes);

 private:
  // The system's handles of an open device, and their release (the device
  // back to shared use, the handles closed): serial_device_posix.cpp.
  struct Native;
  struct NativeRelease {
    void operator()(Native* native) const;
  };
  using NativePtr = std::unique_ptr<Native, NativeRelease>;

  // The system's half, in serial_device_<system>.cpp. openNative opens
  // `device` for `port` exclusively in `mode`, or gives null and the reason.
  static NativePtr openNative(const std::string& port, const std::string& device,
                              const SerialMode& mode, Reason& error);
  // Makes the reads and writes in progress on `native` return at once.
  static void wakeCalls(Native& native);
  // read() and write() on an open device, without the hang-up memory:
  // writeNative sets hungUp when the write failed on a hang-up.
  static ReadResult readNative(Native& native, std::size_t n);
  static ReadResult waitAfterHangUp(Native& native);
  static std::size_t writeNative(Native& native, std::string_view bytes, bool& hungUp);

  void closeLocked();  // with lifecycle_ held
  // Registers a call on the open device; null when closed or closing.
  Native* enter();
  void leave();
  void markHungUp();
  bool hungUp() const;

  PortTableSource tableSource_;

  std::mutex lifecycle_;  // serialises open and close

  mutable std::mutex mutex_;  // guards everything below
  std::condition_variable idle_;
  NativePtr native_;  // null while closed
  int users_ = 0;     // reads and writes using native_ right now
  bool closing_ = false;
  bool hungUp_ = false;
};

// True when the table has a device for COM `number` that is there and that
// this process may open for reading and writing. Nothing is opened: opening
// a serial line can reset what is attached to it.
bool portReachable(const PortTable& table, int number);

}  // namespace lotrix::platform
