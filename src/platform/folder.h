#pragma once
// Making the run log's folder, with the folders above it that are missing.
// Implemented per system (folder_posix.cpp, folder_windows.cpp): on Windows
// with the system's own calls, so that a folder that cannot be made is told
// with the reason Windows gives for it.

#include <filesystem>
#include <system_error>

namespace lotrix::platform {

// Makes `folder` and every missing folder above it. A name that is taken
// already is no error here (the caller checks that it is a folder); the
// error is the system's for the first folder that could not be made.
std::error_code makeFolders(const std::filesystem::path& folder);

}  // namespace lotrix::platform
