// lotrix-sim: stands in for the soldering-station controller on a
// pseudo-terminal (or a real serial device) and streams its telemetry.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "core/version.h"
#include "sim/serial_line.h"
#include "sim/sim_options.h"
#include "sim/slave_link.h"
#include "sim/stream_loop.h"

namespace {

int wakeWriteFd = -1;

// SIGINT, SIGTERM and SIGHUP end the run: the send loop polls the pipe's
// other end and returns, so the link is removed and the exit status is 0.
void onEndSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakeWriteFd, &byte, 1);
}

bool installEndSignals(int& wakeReadFd) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  for (const int fd : fds) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  wakeReadFd = fds[0];
  wakeWriteFd = fds[1];
  struct sigaction action {};
  action.sa_handler = onEndSignal;
  sigemptyset(&action.sa_mask);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    if (::sigaction(sig, &action, nullptr) != 0) return false;
  }
  // A device that is a pipe with no reader must not kill us with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  return true;
}

// Standard output must have taken everything: closes it and says so when it
// did not. Returns the exit status.
int closeOutput(int status) {
  std::cout.flush();
  const bool failed = !std::cout || std::ferror(stdout) != 0;
  errno = 0;
  if (std::fclose(stdout) != 0 || failed) {
    std::cerr << "lotrix-sim: cannot write to standard output: "
              << std::strerror(errno != 0 ? errno : EIO) << '\n';
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lotrix::sim;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const ParsedOptions parsed = parseSimOptions(args);
  if (!parsed.options) {
    std::cerr << "lotrix-sim: " << parsed.error << "\nTry 'lotrix-sim --help'.\n";
    return 2;
  }
  const SimOptions& options = *parsed.options;
  if (options.help) {
    std::cout << simUsage();
    return closeOutput(0);
  }
  if (options.version) {
    std::cout << "lotrix-sim " << lotrix::kVersion << '\n';
    return closeOutput(0);
  }

  int wakeReadFd = -1;
  if (!installEndSignals(wakeReadFd)) {
    std::cerr << "lotrix-sim: cannot install the signal handlers\n";
    return 1;
  }
  try {
    SerialLine line = options.devicePath.empty() ? SerialLine::openPseudoTerminal()
                                                 : SerialLine::openDevice(options.devicePath);
    const SlaveLink link(options.linkPath, line.path());
    // The path is how the caller finds the line: it must get out.
    std::cout << line.path() << std::endl;
    if (!std::cout) return closeOutput(1);
    StreamLoop loop(options, line, wakeReadFd, std::cerr);
    loop.run();
    line.close();
  } catch (const LinkPathTaken& e) {
    std::cerr << "lotrix-sim: " << e.what() << "\nTry 'lotrix-sim --help'.\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "lotrix-sim: " << e.what() << '\n';
    return 1;
  }
  return closeOutput(0);
}
