#include "sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace lotrix::sim::testing {

namespace {

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& args) {
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<std::string> argvStrings = {LOTRIX_SIM_PATH};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argvStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, LOTRIX_SIM_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  stdoutFd_ = out[0];
  stderrFd_ = err[0];
  fcntl(stderrFd_, F_SETFL, O_NONBLOCK);
  if (rc != 0) throw std::runtime_error("cannot start " LOTRIX_SIM_PATH);
}

SimProcess::~SimProcess() {
  if (!reaped_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(stdoutFd_);
  ::close(stderrFd_);
}

void SimProcess::collectStderr() {
  char buffer[512];
  ssize_t n;
  while ((n = ::read(stderrFd_, buffer, sizeof buffer)) > 0) {
    stderr_.append(buffer, static_cast<std::size_t>(n));
  }
}

const std::string& SimProcess::stderrText() {
  collectStderr();
  return stderr_;
}

std::string SimProcess::readLine(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (const auto eol = stdoutBuffer_.find('\n'); eol != std::string::npos) {
      std::string line = stdoutBuffer_.substr(0, eol);
      stdoutBuffer_.erase(0, eol + 1);
      return line;
    }
    pollfd p{stdoutFd_, POLLIN, 0};
    if (::poll(&p, 1, msLeft(deadline)) <= 0) return {};
    char buffer[256];
    const ssize_t n = ::read(stdoutFd_, buffer, sizeof buffer);
    if (n <= 0) return {};
    stdoutBuffer_.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string SimProcess::readStdoutToEnd(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  std::string text = std::move(stdoutBuffer_);
  stdoutBuffer_.clear();
  for (;;) {
    pollfd p{stdoutFd_, POLLIN, 0};
    if (::poll(&p, 1, msLeft(deadline)) <= 0) return text;
    char buffer[1024];
    const ssize_t n = ::read(stdoutFd_, buffer, sizeof buffer);
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

bool SimProcess::waitForStderr(std::string_view text, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    collectStderr();
    if (stderr_.find(text) != std::string::npos) return true;
    if (Clock::now() >= deadline) return false;
    pollfd p{stderrFd_, POLLIN, 0};
    ::poll(&p, 1, std::min(msLeft(deadline), 100));
  }
}

void SimProcess::signal(int sig) { ::kill(pid_, sig); }

std::optional<int> SimProcess::waitExit(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      reaped_ = true;
      collectStderr();
      return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(milliseconds(10));
  }
}

LineReader::LineReader(const std::string& path)
    : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}

LineReader::LineReader(int fd) : fd_(fd) {}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

std::string LineReader::readUntil(const std::function<bool(const std::string&)>& done,
                                  milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  std::string received;
  while (!closed_ && !done(received)) {
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, msLeft(deadline));
    if (ready == 0) break;
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      received.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      closed_ = true;  // the simulator closed its side
    }
  }
  return received;
}

std::string LineReader::readFor(milliseconds duration) {
  return readUntil([](const std::string&) { return false; }, duration);
}

std::string LineReader::readAvailable() { return readFor(milliseconds(50)); }

void LineReader::write(std::string_view bytes) {
  if (::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("write to the line failed");
  }
}

}  // namespace lotrix::sim::testing
