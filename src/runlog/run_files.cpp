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

// "cannot write /runs/lotrix-....csv: No space left on device": what failed
// in either language, then the path and the system's message as they are.
Reason describe(const std::filesystem::path& path, Reason what, int error) {
  return what + Reason::same(" " + path.string() + ": " + std::strerror(error));
}

const Reason kCannotCreate{"cannot create", "не удалось создать"};
const Reason kCannotWrite{"cannot write", "не удалось записать"};

// Opens `path` for writing only if it does not exist yet.
std::FILE* createNew(const std::filesystem::path& path) { return std::fopen(path.c_str(), "wbx"); }

}  // namespace

bool RunFiles::ensureFolder(const std::filesystem::path& folder, Reason& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec && std::filesystem::is_directory(folder, ec)) return true;
  error = Reason{"cannot create the folder ", "не удалось создать папку "} + Reason::same(folder.string() + ": ") +
          (ec ? Reason::same(ec.message()) : Reason{"it is not a folder", "это не папка"});
  return false;
}

bool RunFiles::checkFolder(const std::filesystem::path& folder, Reason& error) {
  if (!ensureFolder(folder, error)) return false;
  // A name of this moment's own, so that no file of another program is met.
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::filesystem::path probe = folder / (".lotrix-write-check-" + std::to_string(now));
  errno = 0;
  std::FILE* file = createNew(probe);
  if (!file) {
    error = Reason{"cannot write into the folder ", "не удалось записать в папку "} +
            Reason::same(folder.string() + ": " + std::strerror(errno != 0 ? errno : EIO));
    return false;
  }
  std::fclose(file);
  std::error_code ec;
  std::filesystem::remove(probe, ec);
  return true;
}

std::unique_ptr<RunFiles> RunFiles::create(const std::filesystem::path& folder,
                                           const std::string& stamp, Reason& error) {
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
      error = describe(csv, kCannotCreate, errno != 0 ? errno : EIO);
      return nullptr;
    }
  }
  error = Reason{"cannot create a run log in ", "не удалось начать журнал в папке "} +
          Reason::same(folder.string() + ": ") +
          Reason{"every name for " + stamp + " is taken", "все имена для " + stamp + " заняты"};
  return nullptr;
}

RunFiles::~RunFiles() { std::fclose(file_); }

bool RunFiles::append(std::string_view text, Reason& error) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
  if (std::fflush(file_) == 0 && written) return true;
  error = describe(csv_, kCannotWrite, errno != 0 ? errno : EIO);
  return false;
}

bool encodePng(const QImage& image, QByteArray& bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return image.save(&buffer, "PNG");
}

bool RunFiles::writePicture(const QImage& image, Reason& error) {
  QByteArray bytes;
  if (!encodePng(image, bytes)) {
    error = Reason{"cannot encode the picture ", "не удалось закодировать рисунок "} + Reason::same(png_.string());
    return false;
  }
  errno = 0;
  std::FILE* file = createNew(png_);
  if (!file) {
    error = describe(png_, kCannotCreate, errno != 0 ? errno : EIO);
    return false;
  }
  const auto size = static_cast<std::size_t>(bytes.size());
  const bool written = std::fwrite(bytes.constData(), 1, size, file) == size;
  const int writeError = errno;
  if (std::fclose(file) == 0 && written) return true;
  error = describe(png_, kCannotWrite, writeError != 0 ? writeError : (errno != 0 ? errno : EIO));
  return false;
}

}  // namespace lotrix
