#pragma once
// A solder paste's process window: the liquidus and soak range that the
// figures are taken against (review/figures.h), and a low and/or high limit
// for each figure it judges. Two are built in, as starting points:
//
//   sac305    TL 217 °C, soak 150-200 °C in 60-120 s, peak 235-250 °C,
//             TAL 45-90 s, heating average <= 3 °C/s, cooling average
//             <= 6 °C/s, time to peak <= 480 s
//   sn63pb37  TL 183 °C, soak 100-150 °C in 60-120 s, peak 205-225 °C,
//             TAL 45-90 s, <= 3 and <= 6 °C/s, time to peak <= 360 s
//
// Sources: the lead-free and tin-lead classification profiles of IPC/JEDEC
// J-STD-020 (peak, time above liquidus, ramp rates, time to peak) and the
// reflow profiles that paste makers publish for these alloys (soak).
// A user's window is a file (review/window_file.h); windowFileText()
// writes a window in that form.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "review/figures.h"

namespace lotrix::review {

struct Limit {
  std::optional<double> low;
  std::optional<double> high;

  bool judged() const noexcept { return low || high; }
};

struct ProcessWindow {
  std::string name;
  Thresholds thresholds;
  std::array<Limit, kFigureCount> limits{};

  const Limit& limit(FigureId id) const noexcept { return limits[figureIndex(id)]; }
  Limit& limit(FigureId id) noexcept { return limits[figureIndex(id)]; }
};

// The built-in window of that name, or nothing.
std::optional<ProcessWindow> builtInWindow(std::string_view name);
// The names of the built-in windows, "sac305, sn63pb37".
std::string builtInWindowNames();
// The thresholds that figures are taken against without a window.
Thresholds defaultThresholds();

// The window as a window file, with a comment on where to check it.
std::string windowFileText(const ProcessWindow& window);

}  // namespace lotrix::review
