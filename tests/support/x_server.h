#pragma once
// An X server of the test's own (Xvfb on a free display) and the shell
// helpers that the tests of the real program on it use.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace lotrix::testing {

// The full path of a program on PATH, or "" when there is none.
inline std::string findInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The standard output of a shell command.
inline std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// LSAN_OPTIONS for a program on the X server: the test's own options plus a
// suppressions file for what the X libraries keep until exit.
inline std::string lsanOptionsWith(const std::string& suppressions) {
  const char* own = std::getenv("LSAN_OPTIONS");
  std::string options = own && *own ? std::string(own) + ":" : std::string();
  return options + "suppressions=" + suppressions;
}

class XServer {
 public:
  // Starts Xvfb; display() is empty when it could not be started.
  XServer() {
    const std::string xvfb = findInPath("Xvfb");
    if (xvfb.empty()) return;
    // The server writes the number of the display it took to its stdout.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{xvfb, "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
        std::map<std::string, std::string>{}, OutputPipes{.stdoutPipe = true});
    std::string number;
    char c;
    while (::read(server_->stdoutFd(), &c, 1) == 1 && c != '\n') number.push_back(c);
    if (!number.empty()) display_ = ":" + number;
  }

  const std::string& display() const { return display_; }

  // Stops and resumes the server, as a frozen display would: its clients
  // block as soon as they wait for it or their requests fill the socket.
  void pause() { server_->signal(SIGSTOP); }
  void resume() { server_->signal(SIGCONT); }

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

}  // namespace lotrix::testing
