// The other end of a COM port for the Windows serial tests, a Linux program
// that runs a test program under wine:
//
//   com-peer COMMAND...
//
// It makes two pseudo-terminals and links them into the wine prefix
// ($WINEPREFIX) as the first two free COM ports from COM20 up
// ($WINEPREFIX/dosdevices/com<N>): the data
// port, which the test's device under test opens, and the control port, over
// which the test tells the peer what to do. Their numbers go to the command
// in LOTRIX_TEST_COM and LOTRIX_TEST_CONTROL_COM. It runs COMMAND, serves the
// control port until the command ends, removes the links and exits with the
// command's status.
//
// Control lines, each answered "ok\n" once done:
//   send <hex>            the bytes go out on the data port at once
//   drip <count> <ms>     <count> bytes "0123456789..." one every <ms> ms
//   take                  answered "got <hex>\n" with what the data port has
//                         received since the last take (then "ok\n")
//   hangup                the data port's other side closes for good, as the
//                         line of an unplugged adapter goes

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/hex_text.h"

namespace {

struct Pty {
  int master = -1;
  int slave = -1;  // kept open so that the line keeps its settings between opens
  std::string path;
};

Pty makePty() {
  Pty pty;
  pty.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[128];
  if (pty.master < 0 || grantpt(pty.master) != 0 || unlockpt(pty.master) != 0 ||
      ptsname_r(pty.master, name, sizeof name) != 0) {
    std::perror("com-peer: pseudo-terminal");
    std::exit(125);
  }
  pty.path = name;
  pty.slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios tio{};
  if (pty.slave < 0 || tcgetattr(pty.slave, &tio) != 0) {
    std::perror("com-peer: slave");
    std::exit(125);
  }
  cfmakeraw(&tio);
  tcsetattr(pty.slave, TCSANOW, &tio);
  return pty;
}

// Links `target` as the first free com<N> from `from` on; the number.
int linkFreePort(const std::string& dosdevices, const std::string& target, int from) {
  for (int n = from; n < 256; ++n) {
    const std::string link = dosdevices + "/com" + std::to_string(n);
    if (::symlink(target.c_str(), link.c_str()) == 0) return n;
  }
  std::fprintf(stderr, "com-peer: no free COM number in %s\n", dosdevices.c_str());
  std::exit(125);
}

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Everything the data port's master has to give now.
void drain(int fd, std::string& into) {
  char buffer[4096];
  while (true) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    into.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* prefix = std::getenv("WINEPREFIX");
  if (argc < 2 || prefix == nullptr) {
    std::fprintf(stderr, "usage: WINEPREFIX=... com-peer COMMAND...\n");
    return 125;
  }
  const std::string dosdevices = std::string(prefix) + "/dosdevices";
  Pty data = makePty();
  Pty control = makePty();
  const int dataNumber = linkFreePort(dosdevices, data.path, 20);
  const int controlNumber = linkFreePort(dosdevices, control.path, dataNumber + 1);
  const std::string links[] = {dosdevices + "/com" + std::to_string(dataNumber),
                               dosdevices + "/com" + std::to_string(controlNumber)};

  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("LOTRIX_TEST_COM", std::to_string(dataNumber).c_str(), 1);
    ::setenv("LOTRIX_TEST_CONTROL_COM", std::to_string(controlNumber).c_str(), 1);
    ::execvp(argv[1], argv + 1);
    std::perror("com-peer: exec");
    ::_exit(127);
  }

  std::string received;  // on the data port since the last take
  std::string line;
  int status = 0;
  while (true) {
    if (::waitpid(child, &status, WNOHANG) == child) break;
    pollfd fds[2] = {{control.master, POLLIN, 0}, {data.master, POLLIN, 0}};
    if (::poll(fds, 2, 50) <= 0) continue;
    if (fds[1].revents & POLLIN) drain(data.master, received);
    if (!(fds[0].revents & POLLIN)) continue;
    char buffer[512];
    const ssize_t n = ::read(control.master, buffer, sizeof buffer);
    if (n <= 0) continue;
    line.append(buffer, static_cast<std::size_t>(n));
    std::size_t end;
    while ((end = line.find('\n')) != std::string::npos) {
      const std::string command = line.substr(0, end);
      line.erase(0, end + 1);
      if (command.rfind("send ", 0) == 0) {
        writeAll(data.master, lotrix::testing::bytesOfHex(command.substr(5)));
      } else if (command.rfind("drip ", 0) == 0) {
        int count = 0, ms = 0;
        std::sscanf(command.c_str() + 5, "%d %d", &count, &ms);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
          std::this_thread::sleep_until(start + std::chrono::milliseconds(ms) * i);
          writeAll(data.master, std::string(1, static_cast<char>('0' + i % 10)));
        }
      } else if (command == "hangup") {
        ::close(data.master);
        data.master = -1;  // poll() passes over it from now on
      } else if (command == "take") {
        drain(data.master, received);
        writeAll(control.master, "got " + lotrix::testing::hexText(received) + "\n");
        received.clear();
      }
      writeAll(control.master, "ok\n");
    }
  }
  for (const std::string& link : links) ::unlink(link.c_str());
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
