#pragma once
// Test helpers around the real lotrix-sim binary: the process with its stdout
// and stderr, and a reader on the pseudo-terminal's slave.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.h"

namespace lotrix::sim::testing {

using std::chrono::milliseconds;

class SimProcess {
 public:
  // Starts the simulator with these arguments.
  explicit SimProcess(const std::vector<std::string>& args);

  // The next line on stdout, without its newline; empty on time-out or end.
  std::string readLine(milliseconds timeout);
  // Everything on stdout until the process closes it.
  std::string readStdoutToEnd(milliseconds timeout);
  // Stderr collected so far (it is read in passing by every wait).
  const std::string& stderrText();
  bool waitForStderr(std::string_view text, milliseconds timeout);

  void signal(int sig);
  // The exit status, or -signal when killed; nullopt while it still runs
  // after `timeout`.
  std::optional<int> waitExit(milliseconds timeout);

 private:
  void collectStderr();

  lotrix::testing::ChildProcess process_;  // killed on destruction if it still runs
  std::string stdoutBuffer_;
  std::string stderr_;
};

// A reader on a terminal device (the slave), non-blocking, as a monitor opens it.
class LineReader {
 public:
  explicit LineReader(const std::string& path);
  explicit LineReader(int fd);  // takes ownership
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Reads for `duration` or until the other side closes.
  std::string readFor(milliseconds duration);
  // Reads until `done(received)` holds, the other side closes or `timeout`.
  std::string readUntil(const std::function<bool(const std::string&)>& done, milliseconds timeout);
  // Whatever arrives within a short moment.
  std::string readAvailable();
  bool closedByPeer() const { return closed_; }

  void write(std::string_view bytes);

 private:
  int fd_ = -1;
  bool closed_ = false;
};

}  // namespace lotrix::sim::testing
