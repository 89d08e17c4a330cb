#pragma once
// The folder index of a run log, DIR/lotrix-runs.csv: the header
// (review/run_summary.h) when the file is new or empty, then one row per
// run as the run ends, each appended whole or not at all, as the run CSV's
// rows are. Several monitors may share the folder: each row is one write
// under an exclusive lock on the whole index (LogFile::appendLocked), so
// that rows never interleave or get cut. lotrix-runs --index rebuilds it
// from the folder's run CSVs.
//
// Threads: the writer thread's.

#include <filesystem>
#include <string>

#include "core/reason.h"

namespace lotrix {

inline constexpr const char* kRunIndexName = "lotrix-runs.csv";

// Appends `row` (with its line end) to the folder's index, made when it is
// not there; false, with `error` set, when it cannot be written.
bool appendRunIndexRow(const std::filesystem::path& folder, const std::string& row, Reason& error);

}  // namespace lotrix
