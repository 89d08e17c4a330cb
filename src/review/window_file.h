#pragma once
// A process window from a window file: TOML, as lotrix-runs --print-paste
// writes it (review/process_window.h):
//
//   name = "my-paste"          optional; the file's stem without it
//   liquidus_c = 217           required, like the soak range
//   soak_min_c = 150
//   soak_max_c = 200
//   [peak_c]                   a figure's column name (review/figures.h)
//   min = 235                  min and/or max; a min needs a max
//   max = 250
//
// Refused, with the file, the line and the reason: a TOML error, a key
// that is not one of these, a value that is not a number, a limit whose min
// is not below its max, a min without a max, and a liquidus out of the
// order soak_min_c < soak_max_c <= liquidus_c < the peak's low limit (its
// high one when it has no low one).
//
//   in:  a built-in window's name, or a file's path and bytes
//   out: the window, or the error "FILE:LINE: reason"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "review/process_window.h"

namespace lotrix::review {

struct WindowLoad {
  std::optional<ProcessWindow> window;
  std::string error;  // when there is none: "FILE:LINE: reason" (UTF-8)
};

// `fileName` names the file in errors and gives the default name.
WindowLoad parseWindowFile(std::string_view text, const std::string& fileName);
// A built-in window when `nameOrFile` names one, else the file at that path.
WindowLoad loadWindow(const std::filesystem::path& nameOrFile);

}  // namespace lotrix::review
