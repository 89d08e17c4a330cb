// The run log's files on Windows: wide paths; created with CREATE_NEW (which
// fails for any name that is taken, a link included), written at the end of
// what was appended whole, and told by their volume and file index.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/log_file.h"

namespace lotrix::platform {
namespace {

// The portable condition where there is one, so that callers can compare
// with std::errc; the system's own code otherwise.
std::error_code errorOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return std::make_error_code(std::errc::file_exists);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED: return std::make_error_code(std::errc::permission_denied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_WRITE_PROTECT: return std::make_error_code(std::errc::read_only_file_system);
    default: return {static_cast<int>(code), std::system_category()};
  }
}

std::error_code lastError() { return errorOf(GetLastError()); }

struct Identity {
  DWORD volume = 0;
  std::uint64_t index = 0;
};

bool identityOf(HANDLE handle, Identity& identity) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return false;
  identity = {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  return true;
}

}  // namespace

struct LogFile::State {
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::uint64_t size = 0;  // what has been appended whole
  ~State() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

LogFile::LogFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
LogFile::~LogFile() = default;

std::unique_ptr<LogFile> LogFile::createNew(const std::filesystem::path& path,
                                            std::error_code& error) {
  auto state = std::make_unique<State>();
  state->handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (state->handle == INVALID_HANDLE_VALUE) {
    error = lastError();
    return nullptr;
  }
  return std::unique_ptr<LogFile>(new LogFile(std::move(state)));
}

std::unique_ptr<LogFile> LogFile::openToAppend(const std::filesystem::path& path,
                                               std::error_code& error) {
  auto state = std::make_unique<State>();
  // Shared for writing: other programs append to it too (appendLocked).
  state->handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  LARGE_INTEGER size{};
  if (state->handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(state->handle, &size)) {
    error = lastError();
    return nullptr;
  }
  state->size = static_cast<std::uint64_t>(size.QuadPart);
  return std::unique_ptr<LogFile>(new LogFile(std::move(state)));
}

std::uint64_t LogFile::size() const { return state_->size; }

std::error_code LogFile::append(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED at{};
    const std::uint64_t offset = state_->size + done;
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!WriteFile(state_->handle, bytes.data() + done, chunk, &written, &at) || written == 0) {
      const std::error_code error =
          written == 0 && GetLastError() == ERROR_SUCCESS ? std::make_error_code(std::errc::no_space_on_device)
                                                          : lastError();
      // Taken back, so that the file ends with a whole row.
      if (done != 0) {
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(state_->size);
        if (SetFilePointerEx(state_->handle, end, nullptr, FILE_BEGIN)) SetEndOfFile(state_->handle);
      }
      return error;
    }
    done += written;
  }
  state_->size += done;
  return {};
}

std::error_code LogFile::appendLocked(std::string_view whenEmpty, std::string_view bytes) {
  // A byte-range lock over every offset there can be: it excludes every
  // other handle, in this process and in others, and on a share it is the
  // server's lock.
  OVERLAPPED whole{};
  if (!LockFileEx(state_->handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) return lastError();
  std::error_code error;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(state_->handle, &size)) {
    error = lastError();
  } else {
    state_->size = static_cast<std::uint64_t>(size.QuadPart);
    error = append(size.QuadPart == 0 ? std::string(whenEmpty) + std::string(bytes) : std::string(bytes));
    if (!error) error = sync();
  }
  UnlockFileEx(state_->handle, 0, MAXDWORD, MAXDWORD, &whole);
  return error;
}

std::error_code LogFile::sync() {
  if (FlushFileBuffers(state_->handle)) return {};
  return lastError();
}

bool LogFile::isAt(const std::filesystem::path& path) const {
  FILE_STANDARD_INFO standard{};
  BY_HANDLE_FILE_INFORMATION own{};
  if (!GetFileInformationByHandleEx(state_->handle, FileStandardInfo, &standard, sizeof standard) ||
      standard.DeletePending || !GetFileInformationByHandle(state_->handle, &own)) {
    return false;
  }
  // What the name shows: gone, or a file of our size and write time is ours
  // (checked without opening it, once per appended row); anything else is
  // told by the volume and file index of what the name opens.
  WIN32_FILE_ATTRIBUTE_DATA named{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &named)) return false;
  if (named.nFileSizeHigh == own.nFileSizeHigh && named.nFileSizeLow == own.nFileSizeLow &&
      CompareFileTime(&named.ftLastWriteTime, &own.ftLastWriteTime) == 0) {
    return true;
  }
  const HANDLE opened = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return false;
  Identity there;
  const bool same = identityOf(opened, there) && there.volume == own.dwVolumeSerialNumber &&
                    there.index == ((std::uint64_t{own.nFileIndexHigh} << 32) | own.nFileIndexLow);
  CloseHandle(opened);
  return same;
}

}  // namespace lotrix::platform
