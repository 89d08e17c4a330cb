#pragma once
// The simulator's end of the line: a pseudo-terminal whose slave side a
// monitor opens, or an existing serial device. All I/O is non-blocking: the
// controller keeps sending whether or not anyone listens, so what the line
// cannot take is dropped by the caller, never waited for without bound.
//
// For a pseudo-terminal the simulator keeps its own descriptor of the slave
// open for the whole run. Without it the master reports a hang-up whenever no
// reader has the slave open; with it the pair stays valid between readers, and
// the simulator can see how much of what it wrote nobody has read yet and
// discard that backlog, so a reader that opens the slave later gets fresh
// records.

#include <cstddef>
#include <string>
#include <string_view>

namespace lotrix::sim {

class SerialLine {
 public:
  // Throws std::runtime_error saying what failed.
  static SerialLine openPseudoTerminal();
  static SerialLine openDevice(const std::string& path);

  SerialLine(SerialLine&& other) noexcept;
  SerialLine& operator=(SerialLine&&) = delete;
  SerialLine(const SerialLine&) = delete;
  ~SerialLine();

  // The slave's path (pseudo-terminal) or the device path.
  const std::string& path() const { return path_; }
  bool isPseudoTerminal() const { return keeperFd_ >= 0; }

  // The descriptor to poll: readable when bytes came in, writable when there
  // is room.
  int fd() const { return fd_; }

  // Whether bytes can come back on this line: a terminal can send the stop
  // command, a plain file or a pipe cannot (reading a pipe we write to would
  // only give our own records back).
  bool receives() const { return receives_; }

  // Writes what the line takes now. Returns the count written, 0 when the
  // line is full. Throws std::runtime_error when the line refuses the bytes
  // (a full disk, a hung-up device): they would be lost unseen.
  std::size_t write(std::string_view bytes);

  // Bytes received so far; empty when none. Sets `hungUp` when the other side
  // is gone (end of file or an I/O error).
  std::string readReceived(bool& hungUp);

  // Bytes written that the other side has not read yet (pseudo-terminal only;
  // 0 elsewhere).
  std::size_t unread() const;

  // Pseudo-terminal: drops everything written that no reader has taken, when
  // more than `limit` bytes of it are waiting.
  void discardUnreadAbove(std::size_t limit);

  // A terminal device: waits until the output has gone out.
  void drainDevice();

  // Closes the line. Throws std::runtime_error when the device reports a
  // failure at its close (output that did not reach it).
  void close();

 private:
  SerialLine(int fd, int keeperFd, std::string path, bool receives);

  int fd_ = -1;
  bool receives_ = true;
  int keeperFd_ = -1;  // our own descriptor of the pseudo-terminal's slave
  std::string path_;
};

}  // namespace lotrix::sim
