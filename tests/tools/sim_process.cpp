/*
 * Runs the simulator as a child process with both output streams piped, and gives tests bounded
 * waits on its output, its exit and the terminal line. Stdout is read on demand through a buffer
 * that keeps what came after the last line handed out. Stderr is drained into one growing string,
 * so a search in it also finds text from before the call. Each timed loop here works towards a
 * fixed deadline, so data trickling in does not prolong the wait.
 */
#include "sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace lotrix::sim::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative: poll takes a negative time-out as "wait for ever".
int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

std::vector<std::string> simCommand(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {LOTRIX_SIM_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& args)
    : process_(simCommand(args), {}, {.stdoutPipe = true, .stderrPipe = true}) {
  ::fcntl(process_.stderrFd(), F_SETFL, O_NONBLOCK);
}

void SimProcess::collectStderr() {
  char buffer[512];
  ssize_t n;
  while ((n = ::read(process_.stderrFd(), buffer, sizeof buffer)) > 0) {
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
    // One read may bring several lines: from "a\nb\n" this call returns "a" and the next takes "b"
    // without polling. An unfinished line stays buffered after a time-out.
    if (const auto eol = stdoutBuffer_.find('\n'); eol != std::string::npos) {
      std::string line = stdoutBuffer_.substr(0, eol);
      stdoutBuffer_.erase(0, eol + 1);
      return line;
    }
    pollfd p{process_.stdoutFd(), POLLIN, 0};
    if (::poll(&p, 1, msLeft(deadline)) <= 0) return {};
    char buffer[256];
    const ssize_t n = ::read(process_.stdoutFd(), buffer, sizeof buffer);
    if (n <= 0) return {};
    stdoutBuffer_.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string SimProcess::readStdoutToEnd(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  std::string text = std::move(stdoutBuffer_);
  // A moved-from string has no specified content, so it is emptied explicitly.
  stdoutBuffer_.clear();
  for (;;) {
    pollfd p{process_.stdoutFd(), POLLIN, 0};
    if (::poll(&p, 1, msLeft(deadline)) <= 0) return text;
    char buffer[1024];
    const ssize_t n = ::read(process_.stdoutFd(), buffer, sizeof buffer);
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

bool SimProcess::waitForStderr(std::string_view text, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Draining and searching come before the deadline check, so text already there is found even
    // with a zero time-out.
    collectStderr();
    if (stderr_.find(text) != std::string::npos) return true;
    if (Clock::now() >= deadline) return false;
    pollfd p{process_.stderrFd(), POLLIN, 0};
    ::poll(&p, 1, std::min(msLeft(deadline), 100));
  }
}

void SimProcess::signal(int sig) { process_.signal(sig); }

std::optional<int> SimProcess::waitExit(milliseconds timeout) {
  const std::optional<int> status = process_.waitForExit(timeout);
  if (!status) return std::nullopt;
  // Picks up what the process wrote just before it ended.
  collectStderr();
  // An exit with 2 gives 2, a death by SIGTERM gives -15.
  return WIFEXITED(*status) ? WEXITSTATUS(*status) : -WTERMSIG(*status);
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
  // `done` is asked before the first read, with an empty string. Once the line has closed, later
  // calls return empty at once.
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
    // Both end of file and a hard error such as EIO mean the other side is gone; EAGAIN and EINTR
    // only mean another try.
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
  // A partial write counts as a failure too; the rest is not retried.
  if (::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("write to the line failed");
  }
}

}  // namespace lotrix::sim::testing
