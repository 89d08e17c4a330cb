#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/log_file.h"
#include "platform/unique_fd.h"

namespace lotrix::platform {
namespace {

std::error_code lastError() { return {errno != 0 ? errno : EIO, std::generic_category()}; }

// Sets (F_WRLCK) or clears (F_UNLCK) a lock on the whole file, waiting for
// it. The lock of an open file description (Linux) excludes every other
// opening of the file, in this process and in others; where the system has
// none, a process's record lock excludes other processes. On a network file
// system both are the server's locks (NFS's lock manager or its v4 locks).
int lockWholeFile(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;  // from the start, l_len 0: to any end
  int result = 0;
  do {
#ifdef F_OFD_SETLKW
    result = ::fcntl(fd, F_OFD_SETLKW, &lock);
    if (result != 0 && errno == EINVAL) result = ::fcntl(fd, F_SETLKW, &lock);
#else
    result = ::fcntl(fd, F_SETLKW, &lock);
#endif
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

struct LogFile::State {
  UniqueFd fd;
  off_t size = 0;  // what has been appended whole
};

LogFile::LogFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
LogFile::~LogFile() = default;

std::unique_ptr<LogFile> LogFile::createNew(const std::filesystem::path& path,
                                            std::error_code& error) {
  // O_EXCL never follows a link at the name, dangling or not.
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!fd) {
    error = lastError();
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->fd = std::move(fd);
  return std::unique_ptr<LogFile>(new LogFile(std::move(state)));
}

std::unique_ptr<LogFile> LogFile::openToAppend(const std::filesystem::path& path,
                                               std::error_code& error) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
  struct stat info {};
  if (!fd || ::fstat(fd.get(), &info) != 0) {
    error = lastError();
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    error = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->fd = std::move(fd);
  state->size = info.st_size;
  return std::unique_ptr<LogFile>(new LogFile(std::move(state)));
}

std::uint64_t LogFile::size() const { return static_cast<std::uint64_t>(state_->size); }

std::error_code LogFile::append(std::string_view bytes) {
#ifdef FALLOC_FL_KEEP_SIZE
  // Room for all of it first, so that a full disk refuses the bytes before
  // any of them are written: no cut row stays even for the moment before
  // a take-back, which a kill or a power loss could make last. Where the
  // file system cannot reserve, the take-back below still holds.
  if (!bytes.empty() &&
      ::fallocate(state_->fd.get(), FALLOC_FL_KEEP_SIZE, state_->size, static_cast<off_t>(bytes.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS && errno != EINTR) {
    return lastError();
  }
#endif
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(state_->fd.get(), bytes.data() + done, bytes.size() - done,
                               state_->size + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::error_code error = n == 0 ? std::make_error_code(std::errc::no_space_on_device)
                                           : lastError();
      // Taken back, so that the file ends with a whole row.
      if (done != 0) (void)::ftruncate(state_->fd.get(), state_->size);
      return error;
    }
    done += static_cast<std::size_t>(n);
  }
  state_->size += static_cast<off_t>(done);
  return {};
}

std::error_code LogFile::appendLocked(std::string_view whenEmpty, std::string_view bytes) {
  if (lockWholeFile(state_->fd.get(), F_WRLCK) != 0) return lastError();
  std::error_code error;
  struct stat info {};
  // The end as the other writers left it: taking the lock revalidates a
  // network file system's view of the file.
  if (::fstat(state_->fd.get(), &info) != 0) {
    error = lastError();
  } else {
    state_->size = info.st_size;
    error = append(info.st_size == 0 ? std::string(whenEmpty) + std::string(bytes) : std::string(bytes));
    if (!error) error = sync();
  }
  (void)lockWholeFile(state_->fd.get(), F_UNLCK);
  return error;
}

std::error_code LogFile::sync() {
  if (::fdatasync(state_->fd.get()) == 0) return {};
  return lastError();
}

bool LogFile::isAt(const std::filesystem::path& path) const {
  struct stat own {};
  struct stat named {};
  if (::fstat(state_->fd.get(), &own) != 0 || own.st_nlink == 0) return false;
  return ::lstat(path.c_str(), &named) == 0 && named.st_dev == own.st_dev &&
         named.st_ino == own.st_ino;
}

}  // namespace lotrix::platform
