#include "sim/slave_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace lotrix::sim {

SlaveLink::SlaveLink(std::string linkPath, std::string target)
    : linkPath_(std::move(linkPath)), target_(std::move(target)) {
  if (linkPath_.empty()) return;
  if (::symlink(target_.c_str(), linkPath_.c_str()) == 0) return;
  struct stat st {};
  if (errno == EEXIST && ::lstat(linkPath_.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
      ::unlink(linkPath_.c_str()) == 0 && ::symlink(target_.c_str(), linkPath_.c_str()) == 0) {
    return;
  }
  const std::string reason = errno == EEXIST ? "it exists and is not a symbolic link"
                                             : std::strerror(errno);
  const std::string path = linkPath_;
  linkPath_.clear();
  throw std::runtime_error("cannot make the link " + path + ": " + reason);
}

SlaveLink::~SlaveLink() {
  if (linkPath_.empty()) return;
  std::vector<char> buffer(target_.size() + 2);
  const ssize_t n = ::readlink(linkPath_.c_str(), buffer.data(), buffer.size());
  if (n >= 0 && std::string(buffer.data(), static_cast<std::size_t>(n)) == target_) {
    ::unlink(linkPath_.c_str());
  }
}

}  // namespace lotrix::sim
