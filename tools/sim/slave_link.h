#pragma once
// The --link symbolic link: a stable name for the pseudo-terminal's slave,
// made at start and removed at exit. It never replaces or removes a path
// that it did not make: a path that exists already, of any kind (a link
// left by a killed run too), is the caller's to remove.

#include <sys/types.h>

#include <stdexcept>
#include <string>

namespace lotrix::sim {

// The link path exists already: a usage error.
class LinkPathTaken : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SlaveLink {
 public:
  // Makes `linkPath` a symbolic link to `target`; an empty path makes none.
  // Throws LinkPathTaken when the path exists, std::runtime_error when the
  // link cannot be made for another reason.
  SlaveLink(std::string linkPath, std::string target);
  // Removes the link if the path is still the very link made here (its
  // inode, and its target).
  ~SlaveLink();

  SlaveLink(const SlaveLink&) = delete;
  SlaveLink& operator=(const SlaveLink&) = delete;

 private:
  std::string linkPath_;
  std::string target_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace lotrix::sim
