/*
 * Owns the descriptors of the line that telemetry is written to, either a new pseudo-terminal's
 * master or an opened device. For a pseudo-terminal it also holds the slave open through
 * keeperFd_, which serves to set raw mode and to count or flush what no reader has taken. A
 * keeperFd_ below zero therefore marks a device, and the queue methods do nothing there.
 * Descriptors are non-blocking, so reads and writes return instead of waiting, and real failures
 * are thrown as runtime_error.
 */
#include "sim/serial_line.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace lotrix::sim {

namespace {

// Reads errno, so it must directly follow the failed call, with nothing between that could change
// it.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Raw mode: no echo, no line editing, no signals, no translation of bytes. A
// blocking read waits for one byte (VMIN 1), so a plain `cat` of the slave
// streams instead of seeing end of file at the first pause.
void makeRaw(termios& t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                      IXON | IXOFF);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // CSIZE is a mask over the character size bits and has to be cleared before CS8 is set below.
  // Parity and the second stop bit go too, which leaves 8N1.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
#ifdef CRTSCTS
  t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
#endif
  // CLOCAL ignores the modem control lines, so a device without carrier still works; CREAD turns
  // the receiver on.
  t.c_cflag |= CS8 | CREAD | CLOCAL;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

// Starts from the current settings so that whatever makeRaw leaves alone is kept. The speed is set
// only for real devices; a pseudo-terminal has no use for it.
void setRaw(int fd, bool baud9600, const std::string& what) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) fail("cannot read the line settings of " + what);
  makeRaw(t);
  if (baud9600 && (cfsetispeed(&t, B9600) != 0 || cfsetospeed(&t, B9600) != 0)) {
    fail("cannot set 9600 baud on " + what);
  }
  if (tcsetattr(fd, TCSANOW, &t) != 0) fail("cannot set raw mode on " + what);
}

}  // namespace

SerialLine::SerialLine(int fd, int keeperFd, std::string path, bool receives)
    : fd_(fd), receives_(receives), keeperFd_(keeperFd), path_(std::move(path)) {}

// The source's descriptors become -1, so its destructor closes nothing and each descriptor keeps
// one owner.
SerialLine::SerialLine(SerialLine&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      receives_(other.receives_),
      keeperFd_(std::exchange(other.keeperFd_, -1)),
      path_(std::move(other.path_)) {}

SerialLine::~SerialLine() {
  if (keeperFd_ >= 0) ::close(keeperFd_);
  if (fd_ >= 0) ::close(fd_);
}

SerialLine SerialLine::openPseudoTerminal() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) fail("cannot open a pseudo-terminal");
  // Ownership passes to line at once, so the master is closed if a later step throws.
  SerialLine line(master, -1, {}, true);
  if (fcntl(master, F_SETFD, FD_CLOEXEC) != 0 ||
      fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) != 0) {
    fail("cannot set up the pseudo-terminal");
  }
  if (grantpt(master) != 0 || unlockpt(master) != 0) fail("cannot unlock the pseudo-terminal");
  const char* name = ptsname(master);
  if (name == nullptr) fail("cannot name the pseudo-terminal's slave");
  line.path_ = name;
  // With the slave held open here, the master does not see a hangup when a reader closes its end,
  // and the raw settings persist between readers.
  line.keeperFd_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (line.keeperFd_ < 0) fail("cannot open " + line.path_);
  setRaw(line.keeperFd_, false, line.path_);
  return line;
}

SerialLine SerialLine::openDevice(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) fail("cannot open " + path);
  // A path that is no terminal, such as a pipe or a plain file, is only written to: it gets no
  // line settings and readReceived returns nothing for it.
  const bool terminal = isatty(fd) != 0;
  SerialLine line(fd, -1, path, terminal);
  if (terminal) setRaw(fd, true, path);
  return line;
}

// May take only part of the bytes, and returns 0 when the line is full; the caller has to keep the
// rest and offer it again. An interrupted call is repeated.
std::size_t SerialLine::write(std::string_view bytes) {
  if (bytes.empty()) return 0;
  for (;;) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    fail("cannot write to " + path_);
  }
}

// Reads until nothing is waiting. End of file or an error other than "would block" sets hungUp
// instead of throwing, and bytes read before that are still returned.
std::string SerialLine::readReceived(bool& hungUp) {
  hungUp = false;
  std::string received;
  if (!receives_) return received;
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      received.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) hungUp = true;
    return received;
  }
}

// What is written to the master queues as input on the slave, so asking the keeper gives the bytes
// no reader has taken. A failed query counts as 0.
std::size_t SerialLine::unread() const {
  int queued = 0;
  if (keeperFd_ < 0 || ioctl(keeperFd_, FIONREAD, &queued) != 0 || queued < 0) return 0;
  return static_cast<std::size_t>(queued);
}

void SerialLine::discardUnreadAbove(std::size_t limit) {
  // The flush empties the whole queue, not just the excess: with a limit of 100, 150 unread bytes
  // drop to none, while exactly 100 stay.
  if (keeperFd_ >= 0 && unread() > limit) tcflush(keeperFd_, TCIFLUSH);
}

void SerialLine::drainDevice() {
  // Blocks until the device has sent its output. A pseudo-terminal is left out, as is a device
  // that is no terminal.
  if (keeperFd_ < 0 && isatty(fd_)) tcdrain(fd_);
}

// Unlike the destructor, this reports a failed close by throwing. The members are set to -1 before
// the result is known, so a second call or the destructor does not close them again.
void SerialLine::close() {
  if (keeperFd_ >= 0) ::close(std::exchange(keeperFd_, -1));
  if (fd_ < 0) return;
  // Linux releases the descriptor even when close() fails, so no retry.
  if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) fail("cannot close " + path_);
}

}  // namespace lotrix::sim
