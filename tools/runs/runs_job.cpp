/*
 * Carries out one parsed command line: prints a built-in window, reports on runs, or rebuilds a
 * folder's index. The window and the reference are loaded first, then the inputs are expanded to a
 * list of files, and each file is read, summarized and added to the output or the index. A file
 * that cannot be read is told and skipped, and its failure is remembered for the exit status. The
 * caller prints the collected output.
 */
#include "runs/runs_job.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>

#include "review/reference_run.h"
#include "review/run_reading.h"
#include "review/run_summary.h"
#include "review/window_file.h"
#include "runs/runs_report.h"

namespace lotrix::runs {

std::filesystem::path pathOf(const std::string& utf8) {
  // A path built from char8_t text is read as UTF-8 on every system, while plain char text would
  // be read in the system's own encoding.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string textOf(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::vector<std::filesystem::path> runFilesIn(const std::filesystem::path& folder, std::string& error) {
  std::vector<std::filesystem::path> files;
  std::error_code code;
  // The error code keeps the iterator from throwing; a failure at the start or midway ends the
  // loop and is told apart from a normal end below.
  for (std::filesystem::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
    const std::string name = textOf(it->path().filename());
    // The index's own name fits the pattern too, so it is left out by name; otherwise the index
    // would be read as a run.
    if (name.starts_with("lotrix-") && name.ends_with(".csv") && name != kIndexName) {
      files.push_back(it->path());
    }
  }
  if (code) {
    error = textOf(folder) + ": cannot list the folder: " + code.message();
    return {};
  }
  // Directory iteration has no fixed order.
  std::sort(files.begin(), files.end());
  return files;
}

namespace {

// Writes the text as the file, whole: into a file beside it, which then
// takes its name.
bool writeWhole(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::filesystem::path temporary = path;
  // Appended to the whole name, as in "lotrix-runs.csv.tmp", so the file lies in the same folder
  // and the rename replaces the old one in one step.
  temporary += ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    // Closed before the check because buffered text may fail to be written only now. A failed open
    // shows in the same check.
    file.close();
    if (!file) {
      error = textOf(temporary) + ": cannot write";
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code code;
  std::filesystem::rename(temporary, path, code);
  if (code) {
    error = textOf(path) + ": cannot write: " + code.message();
    // The message is already built, so `code` can be reused here.
    std::filesystem::remove(temporary, code);
    return false;
  }
  return true;
}

}  // namespace

int runJob(const Options& options, std::string& out, const Tell& tell) {
  if (!options.printPaste.empty()) {
    const std::optional<review::ProcessWindow> window = review::builtInWindow(options.printPaste);
    if (!window) {
      tell("no built-in window " + options.printPaste + " (built in: " + review::builtInWindowNames() + ")");
      return 2;
    }
    out += review::windowFileText(*window);
    return 0;
  }

  std::optional<review::ProcessWindow> window;
  if (!options.paste.empty()) {
    review::WindowLoad load = review::loadWindow(pathOf(options.paste));
    if (!load.window) {
      tell(load.error);
      return 2;
    }
    window = std::move(load.window);
  }

  std::optional<review::ReferenceRun> reference;
  if (!options.reference.empty()) {
    review::ReferenceLoad load = review::loadReferenceRun(pathOf(options.reference));
    if (!load.run) {
      tell(load.error);
      return 2;
    }
    reference = std::move(load.run);
  }

  bool unreadable = false;
  std::vector<std::filesystem::path> files;
  // parseOptions refuses FILE arguments together with --index, so no input is dropped here.
  const std::vector<std::string> inputs =
      options.indexFolder.empty() ? options.inputs : std::vector<std::string>{options.indexFolder};
  for (const std::string& input : inputs) {
    const std::filesystem::path path = pathOf(input);
    std::error_code code;
    // An index folder is always listed, so a wrong path is told as a folder that cannot be listed.
    // For other inputs a failed is_directory gives false, and the path is left to readRunFile.
    if (!options.indexFolder.empty() || std::filesystem::is_directory(path, code)) {
      std::string error;
      std::vector<std::filesystem::path> inFolder = runFilesIn(path, error);
      if (!error.empty()) {
        tell(error);
        unreadable = true;
      }
      files.insert(files.end(), inFolder.begin(), inFolder.end());
    } else {
      files.push_back(path);
    }
  }

  bool anyOut = false;
  // The CSV output starts with this same header, even when no run follows.
  std::string index = review::indexHeader();
  if (options.output == Output::Csv) out += index;
  for (const std::filesystem::path& file : files) {
    const std::string name = textOf(file);
    review::RunReading::Result read = review::readRunFile(file);
    if (!read.error.empty()) {
      tell(name + ": " + read.error);
      unreadable = true;
      continue;
    }
    if (read.recording.cut) tell(name + ": the last row is cut off; it was left out");
    if (read.recording.damagedRows != 0) {
      tell(name + ": " + std::to_string(read.recording.damagedRows) +
           " damaged rows, read as breaks of the line");
    }
    const review::RunSummary summary =
        review::summarizeRun(read.recording, textOf(file.filename()), window ? &*window : nullptr,
                             reference ? &*reference : nullptr);
    // Without a verdict a run does not count as out of the window.
    if (summary.verdict && !summary.verdict->in) anyOut = true;
    if (!options.indexFolder.empty()) {
      index += review::indexRow(summary);
      continue;
    }
    switch (options.output) {
      // A line feed separates the tables, with none before the first.
      case Output::Table: out += (out.empty() ? "" : "\n") + tableText(summary, window ? &*window : nullptr); break;
      case Output::Csv: out += review::indexRow(summary); break;
      case Output::Json: out += jsonLine(summary); break;
    }
  }
  if (!options.indexFolder.empty()) {
    std::string error;
    if (!writeWhole(pathOf(options.indexFolder) / kIndexName, index, error)) {
      tell(error);
      return 2;
    }
  }
  // An unreadable input outranks a verdict: one run out of the window and one unreadable file give
  // 2, not 1.
  if (unreadable) return 2;
  return anyOut ? 1 : 0;
}

}  // namespace lotrix::runs
