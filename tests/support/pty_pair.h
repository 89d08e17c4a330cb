#pragma once
// A real pseudo-terminal for serial tests: the test holds the master side,
// the device under test opens the slave path.

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lotrix::testing {

class PtyPair {
 public:
  // The master side is non-blocking: send() waits for room itself, so a
  // reader that has gone fails the test instead of hanging it.
  PtyPair() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    char name[128];
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0) {
      throw std::runtime_error("cannot create a pseudo-terminal");
    }
    slavePath_ = name;
  }
  ~PtyPair() { closeMaster(); }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& slavePath() const { return slavePath_; }
  int master() const { return master_; }

  // Writes all of `bytes`, as fast as the slave side takes them; throws
  // when it takes nothing for `stalled` (the device under test has stopped
  // reading, or has gone).
  void send(std::string_view bytes, std::chrono::milliseconds stalled = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + stalled;
    while (!bytes.empty()) {
      const ssize_t put = ::write(master_, bytes.data(), bytes.size());
      if (put > 0) {
        bytes.remove_prefix(std::size_t(put));
        deadline = std::chrono::steady_clock::now() + stalled;
        continue;
      }
      if (put < 0 && errno != EAGAIN && errno != EINTR) throw std::runtime_error("pty write");
      if (std::chrono::steady_clock::now() >= deadline) {
        throw std::runtime_error("pty write: the slave side took nothing for " + std::to_string(stalled.count()) + " ms");
      }
      // A hang-up polls at once: wait a little either way.
      pollfd p{master_, POLLOUT, 0};
      if (::poll(&p, 1, 10) != 0 && !(p.revents & POLLOUT)) ::usleep(10000);
    }
  }

  // What the slave side has written, gathered until nothing more comes for
  // quiet (or the master reports an error).
  std::string receive(std::chrono::milliseconds quiet = std::chrono::milliseconds(200)) {
    std::string bytes;
    while (true) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, int(quiet.count())) <= 0 || !(p.revents & POLLIN)) return bytes;
      char buffer[256];
      ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) return bytes;
      bytes.append(buffer, std::size_t(got));
    }
  }

  // Makes the line take no more bytes from the device under test (a
  // controller that does not read): fills it from a second opening of the
  // slave side until it would block, so that the device's next write times
  // out. The kernel moves bytes on to the master's side a little later: the
  // line is full once a pause frees no room. False when the slave side
  // cannot be opened a second time.
  bool fillTheLine() {
    const int fd = ::open(slavePath_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const std::string junk(4096, 'x');
    for (bool wrote = true; wrote;) {
      wrote = false;
      while (::write(fd, junk.data(), junk.size()) > 0) wrote = true;
      ::usleep(50000);
    }
    ::close(fd);
    return true;
  }

  void closeMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string slavePath_;
};

}  // namespace lotrix::testing
