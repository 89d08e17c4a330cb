#pragma once
// A child process for tests of the real programs: started with fork/exec, its
// environment the test's own plus some overrides, its stdout and stderr the
// test's own or pipes the test reads; killed and reaped at the end if it is
// still running.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lotrix::testing {

// Which of a child's output streams go to a pipe instead of the test's own.
struct OutputPipes {
  bool stdoutPipe = false;
  bool stderrPipe = false;
};

class ChildProcess {
 public:
  ChildProcess(std::vector<std::string> argv, std::map<std::string, std::string> env = {},
               OutputPipes pipes = {});
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();  // also closes the pipes

  pid_t pid() const { return pid_; }
  // The read ends of the piped streams; -1 for a stream that is not piped.
  int stdoutFd() const { return stdoutFd_; }
  int stderrFd() const { return stderrFd_; }

  bool running();
  void signal(int sig);

  // The wait status once the process has ended within `limit`.
  std::optional<int> waitForExit(std::chrono::milliseconds limit);

  // True once the process has a handler installed for `sig` (SigCgt of
  // /proc/<pid>/status), so a signal sent now is no longer fatal.
  bool catches(int sig);

 private:
  pid_t pid_ = -1;
  int stdoutFd_ = -1;
  int stderrFd_ = -1;
  std::optional<int> status_;
};

// True once process `pid` has a handler installed for `sig` (SigCgt of
// /proc/<pid>/status).
bool processCatches(pid_t pid, int sig);

// "exit code 0", "killed by signal 9", "still running".
std::string describeStatus(const std::optional<int>& status);
bool exitedCleanly(const std::optional<int>& status);

}  // namespace lotrix::testing
