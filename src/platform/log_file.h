#pragma once
// A file that is written by appending, for the run log: created only where
// nothing is (a link, even a dangling one, counts as something: links are
// never followed), appended whole or not at all, and able to tell whether
// its path still leads to it. Implemented per system (log_file_posix.cpp).
//
// Threads: one thread uses an object at a time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "core/non_copyable.h"

namespace lotrix::platform {

class LogFile : NonCopyable {
 public:
  // Creates `path` for writing if nothing is there; nullptr with `error`
  // otherwise (std::errc::file_exists when the name is taken).
  static std::unique_ptr<LogFile> createNew(const std::filesystem::path& path,
                                            std::error_code& error);
  // Opens `path` to append to what it holds, creating it when nothing is
  // there (a link at the name is never followed); nullptr with
  // `error` when that cannot be done.
  static std::unique_ptr<LogFile> openToAppend(const std::filesystem::path& path,
                                               std::error_code& error);
  // How many bytes the file holds: what was there and what was appended.
  std::uint64_t size() const;
  ~LogFile();

  // Appends all of `bytes`, or nothing: where the system can, room for
  // them is reserved first, so that a full disk refuses them before any is
  // written; what a failed write put at the end is cut off again.
  std::error_code append(std::string_view bytes);
  // Appends as append() does, to a file that other programs and threads
  // append to as well (each through its own object): under an exclusive
  // lock on the whole file, waited for, taken before the file's end is
  // looked at and held until the bytes are on the disk, so that no writer
  // interleaves with or cuts another's bytes. `whenEmpty` goes before
  // `bytes`, in the same write, when the file holds nothing then.
  std::error_code appendLocked(std::string_view whenEmpty, std::string_view bytes);
  // Puts what was appended on the disk, returning when it is there (it may
  // take long on a slow disk: not for a thread that must not wait).
  std::error_code sync();
  // Whether `path` still names this very file: false once the file was
  // deleted, its folder removed or renamed, or the file system under it
  // unmounted.
  bool isAt(const std::filesystem::path& path) const;

 private:
  struct State;
  explicit LogFile(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace lotrix::platform
