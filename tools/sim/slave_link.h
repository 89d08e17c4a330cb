#pragma once
// The --link symbolic link: a stable name for the pseudo-terminal's slave,
// made at start and removed at exit.

#include <string>

namespace lotrix::sim {

class SlaveLink {
 public:
  // Makes `linkPath` a symbolic link to `target`; an empty path makes none. An
  // existing symbolic link there (say, left by a killed run) is replaced;
  // anything else there is an error. Throws std::runtime_error.
  SlaveLink(std::string linkPath, std::string target);
  ~SlaveLink();  // removes the link if it still points at the target

  SlaveLink(const SlaveLink&) = delete;
  SlaveLink& operator=(const SlaveLink&) = delete;

 private:
  std::string linkPath_;
  std::string target_;
};

}  // namespace lotrix::sim
