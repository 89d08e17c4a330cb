// The controller's end of a pseudo-terminal for the CPU measurements: prints
// the slave's path as the first line on stdout, then writes controller
// records to the master at a fixed byte rate, every byte when its time has
// come, until SIGINT or SIGTERM.
//
//   line_feeder [BYTES_PER_SECOND [RECORDS_PER_SECOND [PACKET_MS]]]
//
// BYTES_PER_SECOND (default 960, the line rate of 9600 baud 8N1) paces the
// bytes, 0 keeps the line silent; RECORDS_PER_SECOND, when given, starts a record only at its slot
// (k / RECORDS_PER_SECOND s), so the line is quiet between records.
// PACKET_MS (default 1) is how often the bytes that are due go out: 1 is
// about a byte at a time, as a UART delivers them at 9600 baud; 16 is the
// packets of a USB serial adapter with a 16 ms latency timer. Like a
// wire nobody listens to, what the line cannot take is dropped, and a backlog
// left by a reader that is not reading yet is discarded.
//
// On SIGUSR1 it prints "records N": how many records it has sent whole so
// far, for the harness's figures per record.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "controller_stream.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }
volatile std::sig_atomic_t countRequested = 0;
void requestCount(int) { countRequested = 1; }

// Answers a SIGUSR1 that came since the last call.
void tellCount(long records) {
  if (!countRequested) return;
  countRequested = 0;
  std::printf("records %ld\n", records);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const double bytesPerSecond = argc > 1 ? std::atof(argv[1]) : 960.0;
  const double recordsPerSecond = argc > 2 ? std::atof(argv[2]) : 0.0;
  const int packetMs = argc > 3 ? std::atoi(argv[3]) : 1;
  if (bytesPerSecond < 0.0 || recordsPerSecond < 0.0 || packetMs < 1) {
    std::fprintf(stderr, "usage: line_feeder [BYTES_PER_SECOND [RECORDS_PER_SECOND [PACKET_MS]]]\n");
    return 2;
  }

  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::perror("line_feeder: pseudo-terminal");
    return 1;
  }
  const std::string slavePath = ::ptsname(master);
  // Held open so that the master never sees a hang-up between readers, and
  // to see how much nobody has read yet.
  const int keeper = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (keeper < 0) {
    std::perror("line_feeder: slave");
    return 1;
  }
  termios tio{};
  ::tcgetattr(keeper, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(keeper, TCSANOW, &tio);
  std::printf("%s\n", slavePath.c_str());
  std::fflush(stdout);

  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  std::signal(SIGUSR1, requestCount);

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  double lineFreeAt = 0.0;  // seconds since start at which the next byte may go
  bool sendNow = packetMs == 1;  // a packet goes out at its time only
  while (bytesPerSecond == 0.0 && !stopRequested) {
    tellCount(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  for (int k = 0; !stopRequested; ++k) {
    const std::string record = lotrix::bench::controllerRecord(k);
    double first = lineFreeAt;
    if (recordsPerSecond > 0.0) first = std::max(first, k / recordsPerSecond);
    std::size_t sent = 0;
    while (sent < record.size() && !stopRequested) {
      tellCount(k);
      const auto now = Clock::now();
      const double elapsed = std::chrono::duration<double>(now - start).count();
      const double due = (elapsed - first) * bytesPerSecond + 1.0;
      std::size_t n = due > static_cast<double>(sent) ? static_cast<std::size_t>(due) - sent : 0;
      if (n > record.size() - sent) n = record.size() - sent;
      if (n == 0 || !sendNow) {
        // To the next packet's time.
        const auto packet = std::chrono::milliseconds(packetMs);
        std::this_thread::sleep_until(start + ((now - start) / packet + 1) * packet);
        sendNow = true;
        continue;
      }
      sendNow = packetMs == 1;
      int unread = 0;
      if (::ioctl(keeper, FIONREAD, &unread) == 0 && unread > 256) ::tcflush(keeper, TCIFLUSH);
      [[maybe_unused]] const ssize_t put = ::write(master, record.data() + sent, n);
      sent += n;
    }
    lineFreeAt = first + static_cast<double>(record.size()) / bytesPerSecond;
  }
  ::close(keeper);
  ::close(master);
  return 0;
}
