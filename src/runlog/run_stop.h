#pragma once
// Who sent a run's stop command: the guard of --stop-above, a person with
// the STOP button, or nobody. The first stop of a run is the one that
// counts; its column text is what the folder index shows.

#include <string_view>

namespace lotrix {

enum class RunStop { None, Guard, Button };

// "guard", "button", or empty.
constexpr std::string_view runStopColumn(RunStop stop) noexcept {
  switch (stop) {
    case RunStop::Guard: return "guard";
    case RunStop::Button: return "button";
    case RunStop::None: break;
  }
  return {};
}

}  // namespace lotrix
