#pragma once
// What lotrix-runs does with its command line: reads the run CSVs (a
// folder's lotrix-*.csv files but the index, in name order), reviews each
// run and writes the chosen form, or rebuilds a folder's index.
//
//   in:  the options (runs/runs_options.h)
//   out: the text for standard output; each diagnostic, one line without
//        the program's name, through `tell`; the exit status

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runs/runs_options.h"

namespace lotrix::runs {

// The folder index's name in a run log's folder.
inline constexpr const char* kIndexName = "lotrix-runs.csv";

using Tell = std::function<void(const std::string&)>;

int runJob(const Options& options, std::string& out, const Tell& tell);

// The run CSVs of a folder in name order; empty with `error` set when it
// cannot be listed.
std::vector<std::filesystem::path> runFilesIn(const std::filesystem::path& folder, std::string& error);

// A UTF-8 text as a path, and back, on every system.
std::filesystem::path pathOf(const std::string& utf8);
std::string textOf(const std::filesystem::path& path);

}  // namespace lotrix::runs
