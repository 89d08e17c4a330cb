#pragma once
// A real pseudo-terminal for serial tests: the test holds the master side,
// the device under test opens the slave path.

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
  PtyPair() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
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

  void send(std::string_view bytes) {
    if (::write(master_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) throw std::runtime_error("pty write");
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

  void closeMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string slavePath_;
};

}  // namespace lotrix::testing
