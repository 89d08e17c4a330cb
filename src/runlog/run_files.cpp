#include "runlog/run_files.h"

#include <QBuffer>
#include <QByteArray>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace lotrix {
namespace {

// Stems tried before giving up: far more runs than start in one second.
constexpr int kMaxStemTries = 1000;

std::string describe(const std::filesystem::path& path, const char* what, int error) {
  return std::string("cannot ") + what + " " + path.string() + ": " + std::strerror(error);
}

// Opens `path` for writing only if it does not exist yet.
std::FILE* createNew(const std::filesystem::path& path) { return std::fopen(path.c_str(), "wbx"); }

}  // namespace

bool RunFiles::ensureFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec && std::filesystem::is_directory(folder, ec)) return true;
  error = "cannot create the folder " + folder.string() + ": " +
          (ec ? ec.message() : std::string("it is not a folder"));
  return false;
}

bool RunFiles::checkFolder(const std::filesystem::path& folder, std::string& error) {
  if (!ensureFolder(folder, error)) return false;
  // A name of this moment's own, so that no file of another program is met.
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::filesystem::path probe = folder / (".lotrix-write-check-" + std::to_string(now));
  errno = 0;
  std::FILE* file = createNew(probe);
  if (!file) {
    error = "cannot write into the folder " + folder.string() + ": " +
            std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  std::fclose(file);
  std::error_code ec;
  std::filesystem::remove(probe, ec);
  return true;
}

std::unique_ptr<RunFiles> RunFiles::create(const std::filesystem::path& folder,
                                           const std::string& stamp, std::string& error) {
  if (!ensureFolder(folder, error)) return nullptr;
  for (int n = 1; n <= kMaxStemTries; ++n) {
    const std::string stem = "lotrix-" + stamp + (n == 1 ? "" : "-" + std::to_string(n));
    std::filesystem::path csv = folder / (stem + ".csv");
    std::filesystem::path png = folder / (stem + ".png");
    std::error_code ec;
    if (std::filesystem::exists(png, ec)) continue;
    errno = 0;
    if (std::FILE* file = createNew(csv)) {
      return std::unique_ptr<RunFiles>(new RunFiles(std::move(csv), std::move(png), file));
    }
    if (errno != EEXIST) {
      error = describe(csv, "create", errno != 0 ? errno : EIO);
      return nullptr;
    }
  }
  error = "cannot create a run log in " + folder.string() + ": every name for " + stamp +
          " is taken";
  return nullptr;
}

RunFiles::~RunFiles() { std::fclose(file_); }

bool RunFiles::append(std::string_view text, std::string& error) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
  if (std::fflush(file_) == 0 && written) return true;
  error = describe(csv_, "write", errno != 0 ? errno : EIO);
  return false;
}

bool RunFiles::writePicture(const QImage& image, std::string& error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) {
    error = "cannot encode the picture " + png_.string();
    return false;
  }
  errno = 0;
  std::FILE* file = createNew(png_);
  if (!file) {
    error = describe(png_, "create", errno != 0 ? errno : EIO);
    return false;
  }
  const auto size = static_cast<std::size_t>(bytes.size());
  const bool written = std::fwrite(bytes.constData(), 1, size, file) == size;
  const int writeError = errno;
  if (std::fclose(file) == 0 && written) return true;
  error = describe(png_, "write", writeError != 0 ? writeError : (errno != 0 ? errno : EIO));
  return false;
}

}  // namespace lotrix
