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

// The id of a mapped top-level window on `display` whose title matches the
// regular expression `title` and, when `pid` is given, that process `pid`
// made (its _NET_WM_PID); "" while there is none.
inline std::string findWindow(const std::string& display, const std::string& title, pid_t pid = 0) {
  const std::string byPid = pid > 0 ? " --pid " + std::to_string(pid) : std::string();
  std::string id = run("DISPLAY=" + display + " xdotool search --all --onlyvisible" + byPid + " --name '" + title +
                       "' 2>/dev/null");
  if (const auto end = id.find('\n'); end != std::string::npos) id.resize(end);
  return id;
}

// The windows of `display` that have a name, one "id "name"" line each, for
// a test that gives up waiting for one; what xwininfo said when it could not
// list them.
inline std::string namedWindows(const std::string& display) {
  const std::string said = run("DISPLAY=" + display + " xwininfo -root -tree 2>&1");
  if (said.find("(the root window)") == std::string::npos) return said;
  std::string named;
  std::stringstream tree(said);
  for (std::string line; std::getline(tree, line);) {
    const auto start = line.find("0x");
    if (start == std::string::npos || line.find('"') == std::string::npos) continue;
    named += line.substr(start, line.find(':', start) - start) + "\n";
  }
  return named.empty() ? "none\n" : named;
}

class XServer {
 public:
  // Starts Xvfb; display() is empty when it could not be started.
  //
  // -noreset: a server that resets when its last client goes re-checks its
  // socket file, and another X server starting at that moment (a test's
  // beside this one, any -displayfd server of the machine) may have replaced
  // and removed it while trying the same number; the reset server then takes
  // no client any more, and the monitor's first connection fails ("could
  // not connect to display"). Without resets the server keeps the sockets it
  // started with.
  XServer() {
    const std::string xvfb = findInPath("Xvfb");
    if (xvfb.empty()) return;
    // The server writes the number of the display it took to its stdout.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{xvfb, "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                                 "1280x1024x24"},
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
