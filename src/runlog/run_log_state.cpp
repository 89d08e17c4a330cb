#include "runlog/run_log_state.h"

namespace lotrix {
namespace {

constexpr const char* kPrefix = "Журнал: ";

// No count's word to decline: "пропущено записей: 6".
std::string skipped(std::size_t count) { return "пропущено записей: " + std::to_string(count); }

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
    text += state.failure.russian;
    if (state.leavingOut != 0) text += "; " + skipped(state.leavingOut);
  } else {
    text += "запись отстаёт, " + skipped(state.leavingOut);
  }
  return text;
}

}  // namespace lotrix
