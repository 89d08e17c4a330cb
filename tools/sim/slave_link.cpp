/*
 * Makes the link and notes its device and inode, which the destructor compares before unlinking;
 * an empty linkPath_ means there is nothing to remove.
 */
#include "sim/slave_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace lotrix::sim {

SlaveLink::SlaveLink(std::string linkPath, std::string target)
    : linkPath_(std::move(linkPath)), target_(std::move(target)) {
  if (linkPath_.empty()) return;
  const std::string path = std::exchange(linkPath_, {});
  if (::symlink(target_.c_str(), path.c_str()) != 0) {
    if (errno == EEXIST) {
      throw LinkPathTaken("--link " + path + ": the path exists; remove it first");
    }
    throw std::runtime_error("cannot make the link " + path + ": " + std::strerror(errno));
  }
  struct stat st {};
  // lstat describes the link itself, where stat would follow it to the slave.
  if (::lstat(path.c_str(), &st) != 0) return;  // already gone again: nothing to remove
  linkPath_ = path;
  device_ = st.st_dev;
  inode_ = st.st_ino;
}

SlaveLink::~SlaveLink() {
  if (linkPath_.empty()) return;
  struct stat st {};
  if (::lstat(linkPath_.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || st.st_dev != device_ ||
      st.st_ino != inode_) {
    return;
  }
  // readlink cuts silently and adds no terminator; the spare room lets a longer target show, so
  // "/dev/pts/12" is not taken for "/dev/pts/1".
  std::vector<char> buffer(target_.size() + 2);
  const ssize_t n = ::readlink(linkPath_.c_str(), buffer.data(), buffer.size());
  if (n >= 0 && std::string_view(buffer.data(), static_cast<std::size_t>(n)) == target_) {
    ::unlink(linkPath_.c_str());
  }
}

}  // namespace lotrix::sim
