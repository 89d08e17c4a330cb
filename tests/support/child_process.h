#pragma once
// A child process for tests of the real program: started with fork/exec, its
// environment the test's own plus some overrides; killed and reaped at the end
// if it is still running.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lotrix::testing {

class ChildProcess {
 public:
  ChildProcess(std::vector<std::string> argv, std::map<std::string, std::string> env = {});
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t pid() const { return pid_; }

  bool running();
  void signal(int sig);

  // The wait status once the process has ended within `limit`.
  std::optional<int> waitForExit(std::chrono::milliseconds limit);

  // True once the process has a handler installed for `sig` (SigCgt of
  // /proc/<pid>/status), so a signal sent now is no longer fatal.
  bool catches(int sig);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// "exit code 0", "killed by signal 9", "still running".
std::string describeStatus(const std::optional<int>& status);
bool exitedCleanly(const std::optional<int>& status);

}  // namespace lotrix::testing
