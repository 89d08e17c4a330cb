/*
 * Takes, fills and finishes the pair of files of one run. create() claims both names by creating
 * the files, append() and sync() then work on the open CSV, and writePicture() puts the finished
 * PNG in place of the empty placeholder. Until then the placeholder's open handle marks the
 * picture's name as this run's own. Failures come back as a Reason in both languages, and writes
 * of rows and pictures first pass the hook, one slot shared by all objects and guarded by a mutex.
 */
#include "runlog/run_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/folder.h"
#include "platform/path_text.h"

namespace lotrix {
namespace {

// Seconds tried from the start on before giving up: far more runs than
// start in one second.
constexpr int kMaxStemTries = 1000;

// "cannot write /runs/lotrix-....csv: No space left on device": what failed
// in either language, then the path and the system's message as they are.
Reason describe(const std::filesystem::path& path, Reason what, std::error_code error) {
  return what + Reason::same(" " + platform::pathText(path) + ": " + error.message());
}

const Reason kCannotCreate{"cannot create", "не удалось создать"};
const Reason kCannotWrite{"cannot write", "не удалось записать"};

// 20260301-120000
std::string stampOf(const QDateTime& time) {
  return time.toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
}

// The temporary name of a picture while it is written.
std::filesystem::path partName(const std::filesystem::path& png) {
  // In the picture's own folder, so that the later rename stays within one file system and
  // replaces the name in one step.
  std::filesystem::path part = ".";
  part += png.filename();
  part += ".part";
  return png.parent_path() / part;
}

struct HookSlot {
  std::mutex mutex;
  // Shared, so that a hook still running in one thread outlives its replacement by another.
  std::shared_ptr<const RunFiles::WriteHook> hook;
};

HookSlot& hookSlot() {
  static HookSlot slot;
  return slot;
}

// What the test seam says of a write; no error without one.
std::error_code hooked(const std::filesystem::path& path, std::string_view bytes) {
  std::shared_ptr<const RunFiles::WriteHook> hook;
  {
    HookSlot& slot = hookSlot();
    std::lock_guard lock(slot.mutex);
    // Only the pointer is copied under the lock. The call comes after it, so a hook that blocks
    // does not hold up setWriteHook().
    hook = slot.hook;
  }
  return hook ? (*hook)(path, bytes) : std::error_code();
}

}  // namespace

void RunFiles::setWriteHook(WriteHook hook) {
  HookSlot& slot = hookSlot();
  std::lock_guard lock(slot.mutex);
  slot.hook = hook ? std::make_shared<const WriteHook>(std::move(hook)) : nullptr;
}

bool RunFiles::ensureFolder(const std::filesystem::path& folder, Reason& error) {
  std::error_code ec = platform::makeFolders(folder);
  if (!ec && std::filesystem::is_directory(folder, ec)) return true;
  // Two cases meet here: with `ec` set the system's message is given; without it the path exists
  // but is something else, such as a plain file.
  error = Reason{"cannot create the folder ", "не удалось создать папку "} +
          Reason::same(platform::pathText(folder) + ": ") +
          (ec ? Reason::same(ec.message()) : Reason{"it is not a folder", "это не папка"});
  return false;
}

bool RunFiles::checkFolder(const std::filesystem::path& folder, Reason& error) {
  if (!ensureFolder(folder, error)) return false;
  // A name of this moment's own, so that no file of another program is met.
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::filesystem::path probe = folder / (".lotrix-write-check-" + std::to_string(now));
  std::error_code ec;
  // The returned file is a temporary, destroyed at the end of this condition, so it is closed
  // before the removal below.
  if (!platform::LogFile::createNew(probe, ec)) {
    error = Reason{"cannot write into the folder ", "не удалось записать в папку "} +
            Reason::same(platform::pathText(folder) + ": " + ec.message());
    return false;
  }
  std::filesystem::remove(probe, ec);
  return true;
}

std::unique_ptr<RunFiles> RunFiles::create(const std::filesystem::path& folder, const std::string& station,
                                           const QDateTime& start, Reason& error,
                                           std::optional<QDateTime> continues) {
  if (!ensureFolder(folder, error)) return nullptr;
  const std::string after = continues ? "-continues-" + stampOf(*continues) : std::string();
  const std::string before = station.empty() ? "lotrix-" : "lotrix-" + station + "-";
  // Each try moves both names on by a second: when either file of 20260301-120000 exists,
  // 20260301-120001 is next. The stamp of the continued run stays the same.
  for (int n = 0; n < kMaxStemTries; ++n) {
    const std::string stem = before + stampOf(start.addSecs(n)) + after;
    std::filesystem::path csv = folder / (stem + ".csv");
    std::filesystem::path png = folder / (stem + ".png");
    std::error_code ec;
    auto file = platform::LogFile::createNew(csv, ec);
    if (file) {
      // The picture's name, held by an empty file until the picture is done.
      if (auto placeholder = platform::LogFile::createNew(png, ec)) {
        return std::unique_ptr<RunFiles>(
            new RunFiles(std::move(csv), std::move(png), std::move(file), std::move(placeholder)));
      }
      // The CSV was created but the picture's name was not to be had: the CSV is closed and
      // removed so that no half pair stays. The removal reports into its own variable, because
      // `ec` still decides whether to go on.
      file.reset();
      std::error_code removed;
      std::filesystem::remove(csv, removed);
      if (ec != std::errc::file_exists) {
        error = describe(png, kCannotCreate, ec);
        return nullptr;
      }
      continue;
    }
    // Only a taken name is worth another second; any other error ends the search at once.
    if (ec != std::errc::file_exists) {
      error = describe(csv, kCannotCreate, ec);
      return nullptr;
    }
  }
  const std::string stamp = stampOf(start);
  error = Reason{"cannot create a run log in ", "не удалось начать журнал в папке "} +
          Reason::same(platform::pathText(folder) + ": ") +
          Reason{"every name for " + stamp + " is taken", "все имена для " + stamp + " заняты"};
  return nullptr;
}

RunFiles::RunFiles(std::filesystem::path csv, std::filesystem::path png,
                   std::unique_ptr<platform::LogFile> file, std::unique_ptr<platform::LogFile> placeholder)
    : csv_(std::move(csv)), png_(std::move(png)), file_(std::move(file)), placeholder_(std::move(placeholder)) {}

RunFiles::~RunFiles() = default;

bool RunFiles::inPlace() const { return file_->isAt(csv_); }

void RunFiles::giveUpPictureName() {
  if (!placeholder_) return;
  std::error_code ignored;
  // Removed only while the path still leads to the placeholder, so a file put there by someone
  // else stays. After a picture was written the handle is gone and this method does nothing.
  if (placeholder_->isAt(png_)) std::filesystem::remove(png_, ignored);
  placeholder_.reset();
}

bool RunFiles::append(std::string_view text, Reason& error) {
  // The hook comes first: an error from it skips the real write, so the file stays untouched.
  std::error_code ec = hooked(csv_, text);
  if (!ec) ec = file_->append(text);
  if (!ec) return true;
  error = describe(csv_, kCannotWrite, ec);
  return false;
}

bool RunFiles::sync(Reason& error) {
  const std::error_code ec = file_->sync();
  if (!ec) return true;
  error = describe(csv_, kCannotWrite, ec);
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
    error = Reason{"cannot encode the picture ", "не удалось закодировать рисунок "} +
            Reason::same(platform::pathText(png_));
    return false;
  }
  const std::filesystem::path part = partName(png_);
  std::error_code ec;
  std::error_code ignored;
  std::filesystem::remove(part, ignored);  // a leftover of a killed run: ours by its name
  if (auto file = platform::LogFile::createNew(part, ec)) {
    const std::string_view data(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The hook is told the picture's final path, not the temporary one.
    ec = hooked(png_, data);
    if (!ec) ec = file->append(data);
    // On the disk before the rename, so that a power loss does not leave the final name on a
    // picture whose bytes were still in memory.
    if (!ec) ec = file->sync();
    file.reset();
    // The name stays held by the placeholder's file; its handle goes first,
    // since Windows replaces no file that is open.
    if (!ec) placeholder_.reset();
    if (!ec) std::filesystem::rename(part, png_, ec);
    if (!ec) return true;
    std::filesystem::remove(part, ignored);
  }
  // Reached when the temporary file could not be created, filled, synced or renamed. `ec` still
  // holds that failure, since the removals report into `ignored`.
  std::filesystem::remove(png_, ignored);
  error = describe(png_, kCannotWrite, ec);
  return false;
}

}  // namespace lotrix
