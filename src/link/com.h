#pragma once
// THICOM: the serial port element, the one connection to the controller.
//
//   doAllowOpen  starts a new connection: takes its number from
//                dataConnection (counting on from the last number when the
//                point yields none) and allows opens until the next close. The connect
//                of the connection panel fires it before it starts the
//                worker, so a disconnect that comes before the worker's open
//                wins.
//   doOpen       closes, then opens "\\.\Com<port>" with the mode string
//                "baud=<baud> parity=N data=8 stop=1 octs=off". The port is
//                dataPort's answer as an integer (no offset; 1 when the
//                point yields no value), the baud rate dataBaud's (9600 when
//                it yields none). A number below 1, or one too large for the
//                integer conversion (which would wrap around to another
//                port), opens nothing. Does nothing while opening is not
//                allowed. A successful open fires onOpen; a failed one leaves
//                the port closed and fires onFailure.
//   doClose      closes the port (waking a read in progress, which then
//                delivers nothing) and withdraws the allowance to open.
//   doRead       reads up to the value's integer, taken as unsigned and
//                capped at 4096, bytes and fires onRead with them: empty
//                when nothing came within the time-outs or the read failed.
//                Fires nothing when the port is closed or is closed during
//                the read. A hang-up (adapter unplugged; on Windows any
//                failure of a read but its time-out) fires onRead with an
//                empty string and, once per open, fires onFailure, with the
//                system's message where the device gives one. The
//                GUI-thread hand-overs that the events of one read cause go
//                as one batch (core/hand_over_batch.h).
//   doWrite      sends the value's text byte for byte and fires onWrite
//                with the count written (0 on failure). Nothing when closed.
//                Fewer bytes written than asked (time-out, error, port gone)
//                fire onFailure, unless the port was closed meanwhile.
//   onFailure    a FailureReport (core/failure_report.h) tagged with the
//                connection it came from; nothing is printed here: the
//                receiver decides whether the report is live and tells the
//                user.
//   dataConnection  the number of the connection being started (the
//                connection panel's count of connects), read by doAllowOpen.
//
// Threads: open and reads may come from the worker and timer threads while
// close and the button's write come from the GUI thread; the stop guard's
// write comes from the reading thread, inside a read's onRead. Events fire
// on the calling thread and never while this element's lock is held.

#include <cstdint>
#include <mutex>
#include <string>

#include "core/failure_report.h"
#include "core/points.h"
#include "platform/serial_device.h"

namespace lotrix {

class THICOM : NonCopyable {
 public:
  THICOM();  // ports resolved through the system's port table
  explicit THICOM(platform::SerialDevice::PortTableSource portTable);

  Input doOpen = input<&THICOM::open>(this, "doOpen");
  Input doClose = input<&THICOM::closeInput>(this, "doClose");
  Input doRead = input<&THICOM::read>(this, "doRead");
  Input doWrite = input<&THICOM::write>(this, "doWrite");
  Input doAllowOpen = input<&THICOM::allowOpen>(this, "doAllowOpen");
  Event onRead{"onRead"};     // string: the bytes read
  Event onWrite{"onWrite"};    // integer: the count of bytes written
  Event onOpen{"onOpen"};     // integer: the connection whose port opened
  Event onFailure{"onFailure"};  // FailureReport: an open failed, the line hung up, a write fell short
  DataPoint dataPort{"dataPort"};
  DataPoint dataBaud{"dataBaud"};
  DataPoint dataConnection{"dataConnection"};

  bool isOpen() const { return device_.isOpen(); }
  // What doClose does, callable while delivery is off (teardown).
  void close();

  // "\\.\Com3" for port 3.
  static std::string devicePath(std::int32_t port);
  // "baud=9600 parity=N data=8 stop=1 octs=off" for 9600 and parity index 0.
  static std::string modeString(std::int32_t baud, std::int32_t parityIndex);

 private:
  void open(TData& data);
  void closeInput(TData&) { close(); }
  void read(TData& data);
  void write(TData& data);
  void allowOpen(TData& data);

  static constexpr std::uint8_t kDefaultPort = 0;  // the default port number is this + 1
  static constexpr std::int32_t kBaud = 9600;
  static constexpr std::int32_t kParityIndex = 0;  // into "NOEMS"

  const platform::SerialDevice::PortTableSource portTable_;
  platform::SerialDevice device_;

  std::mutex mutex_;  // serialises open and close; guards the members below
  bool openAllowed_ = false;
  std::int32_t connection_ = 0;        // the connection allowed last
  std::uint64_t epoch_ = 0;            // changes at every open and close
  std::uint64_t hangUpReported_ = 0;   // the epoch whose hang-up was reported
  std::string openedPort_;             // "COM3 (/dev/ttyUSB0)", for the hang-up line
};

}  // namespace lotrix
