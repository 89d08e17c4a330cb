/*
 * Builds the two built-in windows once, looks them up by name and writes a window out as TOML
 * text. makeWindow() fills a window's limits, builtIns() holds the results, and the lookup, the
 * list of names and the default thresholds all read from there.
 */
#include "review/process_window.h"

#include "review/number_text.h"

namespace lotrix::review {
namespace {

// Figures not set here keep an empty Limit, so they are not judged and get no table in the window
// file.
ProcessWindow makeWindow(std::string name, Thresholds thresholds, double soakLow, double soakHigh,
                         double peakLow, double peakHigh, double timeToPeakHigh) {
  ProcessWindow window{std::move(name), thresholds, {}};
  window.limit(FigureId::Soak) = {soakLow, soakHigh};
  window.limit(FigureId::Peak) = {peakLow, peakHigh};
  window.limit(FigureId::TimeAboveLiquidus) = {45.0, 90.0};
  window.limit(FigureId::HeatingAverage) = {std::nullopt, 3.0};
  window.limit(FigureId::CoolingAverage) = {std::nullopt, 6.0};
  window.limit(FigureId::TimeToPeak) = {std::nullopt, timeToPeakHigh};
  return window;
}

// Built at the first call and kept; the order decides both the list of names and the default
// thresholds.
const std::array<ProcessWindow, 2>& builtIns() {
  static const std::array<ProcessWindow, 2> windows = {
      makeWindow("sac305", {217.0, 150.0, 200.0}, 60.0, 120.0, 235.0, 250.0, 480.0),
      makeWindow("sn63pb37", {183.0, 100.0, 150.0}, 60.0, 120.0, 205.0, 225.0, 360.0),
  };
  return windows;
}

// A TOML string: the name is the user's, so quotes and backslashes are escaped.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // Control characters are dropped. The cast matters where char is signed: bytes of UTF-8
    // letters would be negative there and be dropped too.
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + '"';
}

}  // namespace

std::optional<ProcessWindow> builtInWindow(std::string_view name) {
  for (const ProcessWindow& window : builtIns()) {
    if (window.name == name) return window;
  }
  return std::nullopt;
}

std::string builtInWindowNames() {
  std::string names;
  for (const ProcessWindow& window : builtIns()) names += (names.empty() ? "" : ", ") + window.name;
  return names;
}

// The first built-in window's: 217, 150 and 200.
Thresholds defaultThresholds() { return builtIns()[0].thresholds; }

std::string windowFileText(const ProcessWindow& window) {
  std::string text =
      "# Process window for lotrix --paste FILE and lotrix-runs --paste FILE.\n"
      "# A starting point: check every limit against the paste maker's data sheet.\n"
      "# Temperatures in degrees C, times in s, rates in degrees C per s.\n"
      "# A figure is judged when its table gives min and/or max (a max alone\n"
      "# takes 0 as its low end for the process window index).\n";
  text += "name = " + quoted(window.name) + "\n";
  text += "liquidus_c = " + numberText(window.thresholds.liquidus) + "\n";
  text += "soak_min_c = " + numberText(window.thresholds.soakMin) + "\n";
  text += "soak_max_c = " + numberText(window.thresholds.soakMax) + "\n";
  // Tables come last because in TOML a key written after a table header belongs to that table.
  for (const FigureInfo& info : kFigureTable) {
    const Limit& limit = window.limit(info.id);
    if (!limit.judged()) continue;
    text += "\n[" + std::string(info.column) + "]\n";
    // A side without a limit is left out: for sac305 [heating_avg_c_per_s] holds just max = 3.
    if (limit.low) text += "min = " + numberText(*limit.low) + "\n";
    if (limit.high) text += "max = " + numberText(*limit.high) + "\n";
  }
  return text;
}

}  // namespace lotrix::review
