/*
 * Checks for emptiness, then length, then goes byte by byte; the first failure gives the reason.
 */
#include "runlog/station_name.h"

namespace lotrix {

std::string stationNameError(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > kMaxStationBytes) {
    return "the name is longer than " + std::to_string(kMaxStationBytes) + " bytes";
  }
  constexpr std::string_view kForbidden = "<>:\"/\\|?*";
  for (const char c : name) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) return "the name holds a control character";
    if (kForbidden.find(c) != std::string_view::npos) {
      return std::string("a file name cannot hold '") + c + "' (nor any of " +
             std::string(kForbidden) + ")";
    }
  }
  return {};
}

}  // namespace lotrix
