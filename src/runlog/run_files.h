#pragma once
// The files of one run log in its folder: DIR/lotrix-YYYYMMDD-HHMMSS.csv
// (lotrix-<station>-YYYYMMDD-HHMMSS.csv with a station's name) and, with the
// same stem, the .png. Both names are taken when the run starts,
// each created where nothing is (links are never followed), so nothing is
// ever overwritten. A name taken already moves the run to the next second,
// so that the names of a folder sort in the order the runs started. A run
// whose files were taken away goes on in a pair named after the moment it
// goes on, lotrix-YYYYMMDD-HHMMSS-continues-YYYYMMDD-HHMMSS.csv (the second
// stamp: the run's start), which sorts after the run's first pair. A row
// is appended whole or not at all; the picture is written under a
// temporary name and takes its own only when it is complete.
//
//   in:  the folder (created when it does not exist), the station's name
//        (runlog/station_name.h; empty: none), the run's start time
//   out: the files, or what failed, in English and Russian
//
// Threads: one thread uses an object at a time.

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/non_copyable.h"
#include "core/reason.h"
#include "platform/log_file.h"

namespace lotrix {

// The image as a PNG file's bytes; false when it cannot be encoded.
bool encodePng(const QImage& image, QByteArray& bytes);

class RunFiles : NonCopyable {
 public:
  // Creates the folder if needed and takes the run's two names, from
  // `start` on (the next free second when they are taken); nullptr, with
  // `error` set, when that cannot be done.
  // With `continues`, the files go on with the run that started then.
  static std::unique_ptr<RunFiles> create(const std::filesystem::path& folder, const std::string& station,
                                          const QDateTime& start, Reason& error,
                                          std::optional<QDateTime> continues = std::nullopt);
  ~RunFiles();

  // Appends the text to the CSV, whole or not at all. False, with `error`
  // set, when it could not be written (the file is as it was before).
  bool append(std::string_view text, Reason& error);
  // Puts the rows appended on the disk, so that a power loss keeps them.
  // False, with `error` set, when the disk reports a failure.
  bool sync(Reason& error);

  // Writes the picture under its name: into a temporary file beside it
  // first, which then replaces the empty file that holds the name. False,
  // with `error` set, when it cannot be written whole; the name is then
  // given up (no empty or cut picture stays) and the temporary file removed.
  bool writePicture(const QImage& image, Reason& error);

  // Whether the CSV's path still leads to the file written: not once it was
  // deleted or moved, its folder removed or renamed, or the file system
  // under it unmounted or covered by another.
  bool inPlace() const;
  // Removes the empty file that holds the picture's name, when it is still
  // there: the run's picture goes with its files that continue it.
  void giveUpPictureName();

  const std::filesystem::path& csvPath() const noexcept { return csv_; }
  const std::filesystem::path& picturePath() const noexcept { return png_; }

  // Creates the folder and its parents when missing; false with `error`.
  static bool ensureFolder(const std::filesystem::path& folder, Reason& error);
  // ensureFolder(), then whether a file can be made in it (one is created
  // and removed), so that a folder that cannot be written is told before
  // the first run rather than after it.
  static bool checkFolder(const std::filesystem::path& folder, Reason& error);

  // Test seam, empty in the program: runs before each write into a run's
  // files (a CSV row, a picture's bytes) with the file's path and the bytes,
  // on the writing thread. An error it returns fails the write as the disk
  // would, nothing written; it may also block, as a write to a disk that
  // does not answer. Any thread may set it.
  using WriteHook = std::function<std::error_code(const std::filesystem::path&, std::string_view)>;
  static void setWriteHook(WriteHook hook);

 private:
  RunFiles(std::filesystem::path csv, std::filesystem::path png,
           std::unique_ptr<platform::LogFile> file, std::unique_ptr<platform::LogFile> placeholder);

  std::filesystem::path csv_;
  std::filesystem::path png_;
  std::unique_ptr<platform::LogFile> file_;
  // The empty file that holds the picture's name; nullptr once given up.
  std::unique_ptr<platform::LogFile> placeholder_;
};

}  // namespace lotrix
