#pragma once
// The stop command: the single byte "S", with no terminator, that ends the
// controller's soldering process. The STOP button carries it as its value.

#include <string_view>

namespace lotrix {

inline constexpr std::string_view kStopCommand = "S";

}  // namespace lotrix
