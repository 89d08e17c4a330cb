/*
 * Builds the status line's two texts from a state alone: one for the file being written, and one
 * for trouble, empty while nothing fails and no records are being left out.
 */
#include "runlog/run_log_state.h"

namespace lotrix {
namespace {

constexpr const char* kPrefix = "Журнал: ";

// No count's word to decline: "пропущено записей: 6".
std::string skipped(std::size_t count) { return "пропущено записей: " + std::to_string(count); }

// `text` with the paths of the folder's files cut to their names.
std::string withFileNames(std::string text, const std::string& folderPrefix) {
  // An empty prefix would be found at the same place forever, as erasing it removes nothing.
  if (folderPrefix.empty()) return text;
  for (auto at = text.find(folderPrefix); at != std::string::npos; at = text.find(folderPrefix, at)) {
    text.erase(at, folderPrefix.size());
  }
  return text;
}

}  // namespace

std::string runLogStatusText(const RunLogState& state) {
  if (state.file.empty()) return std::string(kPrefix) + "ожидание процесса";
  std::string text = kPrefix + state.file;
  if (state.lostInRun != 0) text += ", " + skipped(state.lostInRun);
  return text;
}

std::string runLogFailingText(const RunLogState& state) {
  if (state.failure.empty() && state.leavingOut == 0) return {};
  std::string text = kPrefix;
  if (!state.failure.empty()) {
    text += withFileNames(state.failure.russian, state.folderPrefix);
    if (state.leavingOut != 0) text += "; " + skipped(state.leavingOut);
  } else {
    // With no failure, the count alone led here: 6 gives "запись отстаёт, пропущено записей: 6"
    // after the prefix.
    text += "запись отстаёт, " + skipped(state.leavingOut);
  }
  return text;
}

}  // namespace lotrix
