#pragma once
// The files of one run log in its folder: DIR/lotrix-YYYYMMDD-HHMMSS.csv and,
// with the same stem, the .png. A stem whose CSV or PNG exists already is
// never used again: the next free one takes "-2", "-3", ... The CSV is
// created exclusively, so an existing file is never overwritten, and every
// row is flushed as it is appended.
//
//   in:  the folder (created when it does not exist), the run's start time
//   out: the files, or why not (one line in English and in Russian)
//
// Threads: one thread uses an object at a time.

#include <QByteArray>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/non_copyable.h"
#include "core/reason.h"

namespace lotrix {

// The image as a PNG file's bytes; false when it cannot be encoded.
bool encodePng(const QImage& image, QByteArray& bytes);

class RunFiles : NonCopyable {
 public:
  // Creates the folder if needed and the run's CSV; nullptr, with `error`
  // set to one line, when either cannot be made. `stamp` is YYYYMMDD-HHMMSS.
  static std::unique_ptr<RunFiles> create(const std::filesystem::path& folder,
                                          const std::string& stamp, Reason& error);
  ~RunFiles();

  // Appends the text to the CSV and flushes it to the system. False, with
  // `error` set, when it could not be written whole.
  bool append(std::string_view text, Reason& error);

  // Writes the picture beside the CSV, never over an existing file.
  bool writePicture(const QImage& image, Reason& error);

  const std::filesystem::path& csvPath() const noexcept { return csv_; }
  const std::filesystem::path& picturePath() const noexcept { return png_; }

  // Creates the folder and its parents when missing; false with `error`.
  static bool ensureFolder(const std::filesystem::path& folder, Reason& error);
  // ensureFolder(), then whether a file can be made in it (one is created
  // and removed), so that a folder that cannot be written is told before
  // the first run rather than after it.
  static bool checkFolder(const std::filesystem::path& folder, Reason& error);

 private:
  RunFiles(std::filesystem::path csv, std::filesystem::path png, std::FILE* file)
      : csv_(std::move(csv)), png_(std::move(png)), file_(file) {}

  std::filesystem::path csv_;
  std::filesystem::path png_;
  std::FILE* file_;
};

}  // namespace lotrix
