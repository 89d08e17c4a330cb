/*
 * Starts a program with fork and execve, then follows it through its wait status. The constructor
 * prepares the environment, arguments and pipes before the fork, so the child only has to redirect
 * its streams and exec. `status_` ties the rest together: running() fills it when it reaps the
 * child, waitForExit() polls running(), and the destructor kills and reaps only while it is still
 * empty.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace lotrix::testing {

namespace {

// A pipe for one of the child's streams; the child makes the write end that
// stream with dup2, which also clears the close-on-exec flag of the copy.
class StreamPipe {
 public:
  explicit StreamPipe(bool wanted) {
    // An unwanted pipe keeps both ends at -1, which the other methods skip. O_CLOEXEC keeps the
    // original descriptors out of the new program.
    if (wanted && ::pipe2(fds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  }
  ~StreamPipe() {
    for (const int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  StreamPipe(const StreamPipe&) = delete;
  StreamPipe& operator=(const StreamPipe&) = delete;

  // In the child: the write end becomes `stream`.
  void becomeInChild(int stream) const {
    if (fds_[1] >= 0) ::dup2(fds_[1], stream);
  }
  // In the parent once the child runs: the read end, which the caller now owns.
  int takeReadEnd() { return std::exchange(fds_[0], -1); }

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, std::map<std::string, std::string> env,
                           OutputPipes pipes) {
  std::map<std::string, std::string> all;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // Applied after the inherited entries, so an override replaces the value of the same key.
  for (auto& [key, value] : env) all[key] = value;
  std::vector<std::string> envStrings;
  for (auto& [key, value] : all) envStrings.push_back(key + "=" + value);

  // These arrays point into `argv` and `envStrings`, so neither may change before execve.
  std::vector<char*> args, envp;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The parent's write ends close when the constructor returns; otherwise a reader would never see
  // end of file.
  StreamPipe out(pipes.stdoutPipe), err(pipes.stderrPipe);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Only async-signal-safe calls between fork and exec.
    out.becomeInChild(STDOUT_FILENO);
    err.becomeInChild(STDERR_FILENO);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  stdoutFd_ = out.takeReadEnd();
  stderrFd_ = err.takeReadEnd();
}

ChildProcess::~ChildProcess() {
  if (!status_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (stdoutFd_ >= 0) ::close(stdoutFd_);
  if (stderrFd_ >= 0) ::close(stderrFd_);
}

bool ChildProcess::running() {
  if (status_) return false;
  int status = 0;
  // WNOHANG gives 0 while the child runs. Success reaps it, and the status can be fetched only
  // once, so it is stored.
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = status;
    return false;
  }
  return true;
}

void ChildProcess::signal(int sig) { ::kill(pid_, sig); }

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (running()) {
    // Checked after running(), so even a zero limit looks at the child once.
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status_;
}

bool ChildProcess::catches(int sig) { return processCatches(pid_, sig); }

bool processCatches(pid_t pid, int sig) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) == 0) {
      const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
      // Signal 1 is bit 0: for SIGTERM (15), mask 0x4000 shifted by 14 gives 1.
      return (mask >> (sig - 1)) & 1u;
    }
  }
  return false;
}

std::string describeStatus(const std::optional<int>& status) {
  if (!status) return "still running";
  std::ostringstream out;
  // The value is a raw wait status, not an exit code: on Linux, exit code 1 arrives as 256.
  if (WIFEXITED(*status)) out << "exit code " << WEXITSTATUS(*status);
  if (WIFSIGNALED(*status)) out << "killed by signal " << WTERMSIG(*status);
  return out.str();
}

bool exitedCleanly(const std::optional<int>& status) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}  // namespace lotrix::testing
