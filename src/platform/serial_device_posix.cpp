// The serial device on POSIX: a terminal device opened non-blocking and
// exclusively, raw mode from the mode string, poll() for the time-outs and an
// eventfd that wakes the calls in progress at a close.

#include "platform/serial_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>

#include "platform/serial_mode_posix.h"
#include "platform/unique_fd.h"

namespace lotrix::platform {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kTimeout{SerialDevice::kTimeoutMs};

constexpr milliseconds kGather{SerialDevice::kGatherMs};
constexpr milliseconds kStreamGather{SerialDevice::kStreamGatherMs};

// poll() until deadline, to the nanosecond: a wait that times out has really
// reached the deadline, and no later than the scheduler makes it.
int pollUntil(pollfd* fds, nfds_t count, Clock::time_point deadline) {
  const auto left = std::max(Clock::duration::zero(), deadline - Clock::now());
  const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
  const timespec timeout{static_cast<time_t>(seconds.count()),
                         static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
  return ::ppoll(fds, count, &timeout, nullptr);
}

// "COM3: /dev/ttyUSB0: " and what follows it in either language.
Reason onDevice(const std::string& port, const std::string& device, Reason what) {
  return Reason::same(port + ": " + device + ": ") + what;
}

// "COM3: /dev/ttyUSB0: Permission denied (is the user in the dialout group?)":
// the system's message as the system gives it, with a hint where the error
// has a usual cause.
Reason systemError(const std::string& port, const std::string& device, int err, Reason what = {}) {
  if (!what.empty()) what += Reason::same(": ");
  Reason text = onDevice(port, device, what + Reason::same(std::error_code(err, std::generic_category()).message()));
  switch (err) {
    case EACCES:
    case EPERM: text += {" (is the user in the dialout group?)", " (пользователь в группе dialout?)"}; break;
    case ENOENT:
    case ENODEV:
    case ENXIO: text += {" (is the adapter plugged in?)", " (адаптер подключён?)"}; break;
    case EBUSY: text += {" (is the port in use by another program?)", " (порт занят другой программой?)"}; break;
    case ENOTTY: text += {" (not a serial port)", " (это не последовательный порт)"}; break;
    default: break;
  }
  return text;
}

// "not a serial port (a directory)".
Reason notSerial(const Reason& why) {
  return Reason{"not a serial port (", "не последовательный порт ("} + why + Reason::same(")");
}

// Why the node at a mapped path is no serial port, or nothing when it may
// be one. A pseudo-terminal master (/dev/ptmx, or a legacy /dev/ptyXX) is a
// terminal, but opening it makes a new pair that nobody writes to.
std::optional<Reason> notASerialPort(const struct stat& node) {
  if (S_ISDIR(node.st_mode)) return Reason{"a directory", "каталог"};
  if (S_ISREG(node.st_mode)) return Reason{"a regular file", "обычный файл"};
  if (S_ISFIFO(node.st_mode)) return Reason{"a FIFO", "канал FIFO"};
  if (S_ISSOCK(node.st_mode)) return Reason{"a socket", "сокет"};
  if (!S_ISCHR(node.st_mode)) return Reason{"not a character device", "не символьное устройство"};
  constexpr unsigned kAuxMajor = 5, kPtmxMinor = 2, kLegacyMasterMajor = 2;
  const unsigned maj = major(node.st_rdev), min = minor(node.st_rdev);
  if ((maj == kAuxMajor && min == kPtmxMinor) || maj == kLegacyMasterMajor) {
    return Reason{"the master side of a pseudo-terminal; map its slave, /dev/pts/N",
                  "ведущая сторона псевдотерминала; укажите ведомую, /dev/pts/N"};
  }
  return std::nullopt;
}

// tcsetattr succeeds when any part of the settings took effect; a speed the
// driver cannot do is the failure that matters. The character format is taken
// as given: a pseudo-terminal, for one, always reports 8 bits without parity.
bool sameSpeed(const termios& wanted, const termios& actual) {
  return cfgetispeed(&wanted) == cfgetispeed(&actual) && cfgetospeed(&wanted) == cfgetospeed(&actual);
}

// How long one character takes on the line in `mode` (about 1.04 ms at
// 9600 baud, 8N1): no two bytes arrive closer than that.
Clock::duration characterTime(const SerialMode& mode) {
  const long long bits = 1 + mode.dataBits + (mode.parity == 'N' ? 0 : 1) + mode.stopBits;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(bits * 1'000'000'000LL / mode.baud));
}

// The lengths of the last four bursts that ended, 16 bits each (the newest
// lowest), in one word that a read can load and store at once.
using RecentBursts = std::uint64_t;
constexpr int kBurstBits = 16;
constexpr RecentBursts kBurstMask = (RecentBursts{1} << kBurstBits) - 1;

RecentBursts rememberBurst(RecentBursts recent, std::size_t length) {
  return (recent << kBurstBits) | std::min<RecentBursts>(length, kBurstMask);
}

// The bytes that a gather from the first byte of a burst waits for: the
// longest of the recent bursts, an eighth more and two bytes of slack for a
// burst a little longer than those (the numbers in a record vary); 0 when
// no burst has ended yet. One short burst among records does not shorten it.
std::size_t expectedBurst(RecentBursts recent) {
  std::size_t longest = 0;
  for (; recent != 0; recent >>= kBurstBits) longest = std::max<std::size_t>(longest, recent & kBurstMask);
  return longest == 0 ? 0 : longest + longest / 8 + 2;
}

}  // namespace

struct SerialDevice::Native {
  UniqueFd fd;
  UniqueFd wake;  // eventfd, signalled by wakeCalls()
  Clock::duration byteTime;  // one character on the line: start, data, parity and stop bits
  // The last read filled up with the line at its full speed and no pause.
  std::atomic<bool> streaming{false};
  // The bytes that earlier reads took of the burst in progress (0 when the
  // line was quiet for a time-out after the last read's last byte), and the
  // lengths of the bursts that ended last.
  std::atomic<std::size_t> burstSoFar{0};
  std::atomic<RecentBursts> recentBursts{0};
};

void SerialDevice::NativeRelease::operator()(Native* native) const {
  ::ioctl(native->fd.get(), TIOCNXCL);
  delete native;
}

SerialDevice::NativePtr SerialDevice::openNative(const std::string& port, const std::string& device,
                                                const SerialMode& mode, Reason& error) {
  auto failure = [&error](Reason reason) {
    error = std::move(reason);
    return NativePtr();
  };
  // Only a terminal device that is not a pseudo-terminal master is opened:
  // anything else would open "successfully" and then stay silent.
  struct stat node {};
  if (::stat(device.c_str(), &node) != 0) return failure(systemError(port, device, errno));
  if (auto reason = notASerialPort(node)) return failure(onDevice(port, device, notSerial(*reason)));
  UniqueFd fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) return failure(systemError(port, device, errno));
  if (::fstat(fd.get(), &node) != 0) return failure(systemError(port, device, errno));
  if (auto reason = notASerialPort(node)) return failure(onDevice(port, device, notSerial(*reason)));
  if (!::isatty(fd.get())) {
    return failure(onDevice(port, device, notSerial({"not a terminal device", "не терминальное устройство"})));
  }
  // TIOCEXCL keeps other users out, but not root; the lock keeps out every
  // other open of this port by this program, root or not.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      return failure(onDevice(port, device, {"the port is in use by another program", "порт занят другой программой"}));
    }
    return failure(systemError(port, device, errno, {"cannot lock", "не удалось заблокировать порт"}));
  }
  termios tio{};
  if (::tcgetattr(fd.get(), &tio) != 0) return failure(systemError(port, device, errno));
  if (::ioctl(fd.get(), TIOCEXCL) != 0) {
    return failure(systemError(port, device, errno, {"cannot open exclusively", "не удалось открыть порт монопольно"}));
  }

  ::cfmakeraw(&tio);
  applySerialMode(mode, tio);
  tio.c_cc[VMIN] = 1;  // the descriptor is non-blocking; poll() does the waiting
  tio.c_cc[VTIME] = 0;
  if (::tcsetattr(fd.get(), TCSANOW, &tio) != 0) {
    return failure(systemError(port, device, errno, {"cannot apply line settings", "не удалось задать параметры линии"}));
  }
  termios applied{};
  if (::tcgetattr(fd.get(), &applied) != 0) return failure(systemError(port, device, errno));
  if (!sameSpeed(tio, applied)) {
    const std::string baud = std::to_string(mode.baud);
    return failure(onDevice(port, device, {"the device does not support " + baud + " baud",
                                           "устройство не поддерживает скорость " + baud + " бод"}));
  }

  UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wake) return failure(systemError(port, device, errno, Reason::same("eventfd")));

  return NativePtr(new Native{std::move(fd), std::move(wake), characterTime(mode)});
}

void SerialDevice::wakeCalls(Native& native) {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = ::write(native.wake.get(), &one, sizeof one);
}

ReadResult SerialDevice::waitAfterHangUp(Native& native) {
  const auto deadline = Clock::now() + kTimeout;
  while (true) {
    pollfd wake{native.wake.get(), POLLIN, 0};
    int ready = pollUntil(&wake, 1, deadline);
    if (ready > 0) return {ReadStatus::Closed, {}};
    if (ready == 0 || errno != EINTR) return {ReadStatus::HangUp, {}};
  }
}

ReadResult SerialDevice::readNative(Native& native, std::size_t n) {
  const int fd = native.fd.get();
  const int wakeFd = native.wake.get();
  const auto total = Clock::now() + milliseconds(kTimeoutMs * (long long)n + kTimeoutMs);
  std::optional<Clock::time_point> afterLastByte;
  std::string bytes;
  bytes.reserve(n);
  char buffer[kMaxRead];

  // A hang-up right after some bytes: those bytes go out now, and the next
  // read finds the hang-up again at once.
  auto hangUp = [&]() -> ReadResult {
    if (!bytes.empty()) return {ReadStatus::Ok, std::move(bytes)};
    return {ReadStatus::HangUp, {}};
  };

  // Waiting for a byte, the read sleeps until one comes. Once bytes flow it
  // does not wake for each of them: it lets them gather for kGather, or less
  // when the bytes still missing can all be there sooner at the line's speed
  // (never past the deadline, cut short by a close), then takes all that is
  // there. The inter-byte time-out runs from when the bytes were taken.
  //
  // While the line streams (the last read filled up at the line's full
  // speed without a pause) the gathers are kStreamGather long and may run
  // past the inter-byte deadline; the first take that falls short of what
  // the line could have carried, or finds nothing, goes back to kGather.
  //
  // Between bursts (records with a quiet line between them) the first byte
  // of a burst starts one gather as long as the recent bursts have lasted,
  // so that one take has the whole burst. A take that falls short of what
  // the line could have carried shows that the line went quiet: the read
  // then sleeps until the next byte or the inter-byte deadline, rather than
  // gathering again. So a burst costs three wakes: its first byte, its
  // gather and the time-out after it.
  const bool streamed = native.streaming.exchange(false);
  const std::size_t takenBefore = native.burstSoFar.load(std::memory_order_relaxed);
  const std::size_t expected = expectedBurst(native.recentBursts.load(std::memory_order_relaxed));
  bool paused = false;  // a take fell short, or found nothing
  bool gathering = false;
  bool burstStart = false;  // this gather is the first of a burst
  Clock::time_point gatherStart;
  while (bytes.size() < n) {
    const auto now = Clock::now();
    const auto deadline = afterLastByte ? std::min(total, *afterLastByte) : total;
    if (now >= total || (now >= deadline && !gathering)) break;
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    if (gathering) {
      const bool longGather = streamed && !paused;
      const auto missing = static_cast<Clock::rep>(n - bytes.size());
      Clock::duration gather = longGather ? kStreamGather : kGather;
      // The first byte is there: the rest of the expected burst follows it.
      if (burstStart) gather = native.byteTime * static_cast<Clock::rep>(expected - 1);
      gather = std::min<Clock::duration>(gather, native.byteTime * missing);
      burstStart = false;
      gatherStart = now;
      int ready = pollUntil(&fds[1], 1, std::min(now + gather, longGather ? total : deadline));
      if (ready < 0 && errno != EINTR) return {ReadStatus::Error, {}};
      if (ready > 0) return {ReadStatus::Closed, {}};
    } else {
      int ready = pollUntil(fds, 2, deadline);
      if (ready < 0) {
        if (errno == EINTR) continue;
        return {ReadStatus::Error, {}};
      }
      if (fds[1].revents != 0) return {ReadStatus::Closed, {}};
      if (ready == 0) continue;
      if (fds[0].revents & POLLNVAL) return {ReadStatus::Error, {}};
      // A byte came: let more gather first. A hang-up is taken at once.
      gathering = true;
      const bool hungUp = fds[0].revents & (POLLHUP | POLLERR);
      burstStart = bytes.empty() && takenBefore == 0 && expected > 0 && !hungUp;
      if (!hungUp) continue;
    }

    ssize_t got = ::read(fd, buffer, n - bytes.size());
    if (got > 0) {
      bytes.append(buffer, std::size_t(got));
      const auto taken = Clock::now();
      // Two bytes of slack: the first and the last of a gather may each
      // have come just inside it.
      if (native.byteTime * (got + 2) < taken - gatherStart) {
        paused = true;
        gathering = false;  // the line went quiet meanwhile: sleep until the next byte
      }
      afterLastByte = taken + kTimeout;
    } else if (got == 0) {
      return hangUp();
    } else if (errno == EAGAIN || errno == EINTR) {
      if (fds[0].revents & (POLLHUP | POLLERR)) return hangUp();
      paused = true;
      gathering = false;  // the line went quiet: sleep until the next byte
    } else if (errno == EIO) {
      return hangUp();
    } else {
      return {ReadStatus::Error, {}};
    }
  }
  native.streaming.store(bytes.size() == n && !paused);
  // The line was quiet for the inter-byte time-out: the burst is over.
  const bool burstEnded = afterLastByte && Clock::now() >= *afterLastByte && bytes.size() < n;
  if (burstEnded) {
    const RecentBursts recent = native.recentBursts.load(std::memory_order_relaxed);
    native.recentBursts.store(rememberBurst(recent, takenBefore + bytes.size()), std::memory_order_relaxed);
    native.burstSoFar.store(0, std::memory_order_relaxed);
  } else {
    native.burstSoFar.store(takenBefore + bytes.size(), std::memory_order_relaxed);
  }
  return {ReadStatus::Ok, std::move(bytes)};
}

std::size_t SerialDevice::writeNative(Native& native, std::string_view bytes, bool& hungUp) {
  const int fd = native.fd.get();
  const int wakeFd = native.wake.get();
  const auto deadline = Clock::now() + milliseconds(kTimeoutMs * (long long)bytes.size() + kTimeoutMs);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put > 0) {
      done += std::size_t(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno != EAGAIN) {
      hungUp = errno == EIO;
      return 0;
    }
    if (Clock::now() >= deadline) return 0;
    pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
    int ready = pollUntil(fds, 2, deadline);
    if (ready < 0 && errno != EINTR) return 0;
    if (fds[1].revents != 0) return 0;
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(fds[0].revents & POLLOUT)) return 0;
  }
  return done;
}

bool portReachable(const PortTable& table, int number) {
  const std::optional<std::string> device = table.deviceFor(number);
  return device && ::access(device->c_str(), R_OK | W_OK) == 0;
}

}  // namespace lotrix::platform
