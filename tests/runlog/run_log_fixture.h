#pragma once
// Shared by the run log tests: a temporary folder, the window graph's look,
// the disk under the run files as the tests make it behave, and the files a
// run log leaves, read back.

#include <unistd.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "display/graph_fixture.h"
#include "display/plotter.h"
#include "runlog/run_chart.h"
#include "runlog/run_files.h"

namespace lotrix::testing {

// A folder of the test's own, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("lotrix-runlog-" + std::to_string(::getpid()) + "-" + test->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The disk under the run files, through their write seam: writes go
// through, hang (a disk that does not answer) until it answers again, or are
// refused (a full or read-only disk). Made before the run log it serves, so
// that it outlives the writer thread.
class TestDisk {
 public:
  TestDisk() {
    RunFiles::setWriteHook([this](const std::filesystem::path&, std::string_view) {
      std::unique_lock lock(mutex_);
      if (state_ == State::Refusing) return std::make_error_code(refusal_);
      ++waiting_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return state_ != State::Hanging; });
      --waiting_;
      return state_ == State::Refusing ? std::make_error_code(refusal_) : std::error_code();
    });
  }
  ~TestDisk() {
    answer();
    RunFiles::setWriteHook({});
  }

  // Writes from now on wait.
  void hang() { set(State::Hanging); }
  // Returns once a write waits.
  void waitUntilAWriteHangs() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_ != 0; });
  }
  // Writes fail with `why`, nothing written.
  void refuse(std::errc why = std::errc::no_space_on_device) {
    {
      std::lock_guard lock(mutex_);
      refusal_ = why;
    }
    set(State::Refusing);
  }
  // Writes go through again.
  void answer() { set(State::Answering); }

 private:
  enum class State { Answering, Hanging, Refusing };
  void set(State state) {
    std::lock_guard lock(mutex_);
    state_ = state;
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::Answering;
  std::errc refusal_ = std::errc::no_space_on_device;
  int waiting_ = 0;
};

inline std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pieces of `text` between the ends; a last piece without its end is kept.
inline std::vector<std::string> splitAtEnds(const std::string& text, const std::string& lineEnd) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find(lineEnd, at);
    out.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + lineEnd.size();
  }
  return out;
}

inline std::vector<std::string> lines(const std::string& text) { return splitAtEnds(text, "\n"); }

// The rows of a run log CSV: its lines end in CRLF, so a bare line feed stays
// inside a row (and shows in a comparison).
inline std::vector<std::string> csvLines(const std::string& text) {
  return splitAtEnds(text, "\r\n");
}

// The files of the runs in `folder` with the extension (the folder's index
// is not one), sorted by name; none when there is no folder.
inline std::vector<std::filesystem::path> filesWith(const std::filesystem::path& folder,
                                                    const std::string& extension) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == extension && entry.path().filename() != "lotrix-runs.csv") {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The window's graph and its four lines, for the look of the pictures.
struct WindowGraph {
  THIPlotter graph{nullptr, graphSettings()};
  THIPlotLines line1{{.color = rgbColor(255, 0, 0)}};
  THIPlotLines line2{{.color = rgbColor(0, 0, 255)}};
  THIPlotLines line3{{.color = rgbColor(255, 0, 255)}};
  THIPlotLines line4{{.color = rgbColor(166, 202, 240)}};

  RunChartLook look() const { return makeRunChartLook(graph, {&line1, &line2, &line3, &line4}); }
};

// Whether a pixel of `area` (the whole image when empty) has the colour.
inline bool hasColor(const QImage& image, QRgb color, QRect area = {}) {
  if (area.isEmpty()) area = image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) return true;
    }
  }
  return false;
}

}  // namespace lotrix::testing
