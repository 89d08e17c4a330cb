#pragma once
// The figures of a soldering run, from the thermocouple's line
// (review/curve.h), against a liquidus TL and a soak range Ts_min..Ts_max:
//
//   peak_c                 Tp, the largest value
//   time_to_peak_s         the first time the line is at Tp
//   tal_s                  time above liquidus: the total time the line is at
//                          or above TL, over every stretch
//   near_peak_s            the same with Tp - 5 °C
//   soak_s                 from the first upward crossing of Ts_min to the
//                          first upward crossing of Ts_max after it
//   heating_avg_c_per_s    (Tp - TL) / (t_peak - t_up), t_up the last upward
//                          crossing of TL before the peak
//   cooling_avg_c_per_s    (Tp - TL) / (t_down - t_peak), t_down the first
//                          downward crossing of TL after the peak
//   heating_max_c_per_s    the largest (T(t + 5 s) - T(t)) / 5 s over the
//                          records' times t with t + 5 s within the run
//   cooling_max_c_per_s    the largest fall the same way, a positive number
//                          (0 when the line never falls)
//   heat_above_liquidus_c_s  the area between the line and TL where it is
//                          above, in °C·s
//
// Crossings are found on the line: upward, from below a value to at or
// above it; downward, from at or above to below. A figure that cannot exist
// is absent (no value): the rates when Tp is not above TL or the crossing
// they need is not on the peak's piece of line, the soak when its
// crossings are not there, the largest rates in a run shorter than 5 s.
// A figure is incomplete when the span it is taken over meets a break of
// the line: a value it gives is then what the line shows, which the
// missing stretch may have changed. The peak, its time and the largest
// rates span the whole run, and so does a figure that found nothing to
// measure.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "review/curve.h"

namespace lotrix::review {

enum class FigureId : std::size_t {
  Peak,
  TimeToPeak,
  TimeAboveLiquidus,
  NearPeak,
  Soak,
  HeatingAverage,
  CoolingAverage,
  HeatingMax,
  CoolingMax,
  HeatAboveLiquidus,
};
inline constexpr std::size_t kFigureCount = 10;

struct FigureInfo {
  FigureId id;
  std::string_view column;   // the index's column, and the key of a window file
  std::string_view caption;  // Russian, for the window (UTF-8)
  std::string_view unit;     // UTF-8
};

inline constexpr std::array<FigureInfo, kFigureCount> kFigureTable = {{
    {FigureId::Peak, "peak_c", "Пик", "°C"},
    {FigureId::TimeToPeak, "time_to_peak_s", "Время до пика", "с"},
    {FigureId::TimeAboveLiquidus, "tal_s", "Выше ликвидуса", "с"},
    {FigureId::NearPeak, "near_peak_s", "В пределах 5 °C от пика", "с"},
    {FigureId::Soak, "soak_s", "Выдержка", "с"},
    {FigureId::HeatingAverage, "heating_avg_c_per_s", "Нагрев, средний", "°C/с"},
    {FigureId::CoolingAverage, "cooling_avg_c_per_s", "Охлаждение, среднее", "°C/с"},
    {FigureId::HeatingMax, "heating_max_c_per_s", "Нагрев, наибольший", "°C/с"},
    {FigureId::CoolingMax, "cooling_max_c_per_s", "Охлаждение, наибольшее", "°C/с"},
    {FigureId::HeatAboveLiquidus, "heat_above_liquidus_c_s", "Тепло выше ликвидуса", "°C·с"},
}};

constexpr std::size_t figureIndex(FigureId id) noexcept { return static_cast<std::size_t>(id); }
constexpr const FigureInfo& figureInfo(FigureId id) noexcept { return kFigureTable[figureIndex(id)]; }

static_assert([] {
  for (std::size_t i = 0; i < kFigureCount; ++i) {
    if (figureIndex(kFigureTable[i].id) != i) return false;
  }
  return true;
}(), "one row per FigureId, in its order");

// The window of values a figure is taken against.
struct Thresholds {
  double liquidus = 0.0;
  double soakMin = 0.0;
  double soakMax = 0.0;
};

// The span of the 5 s rates and the band below the peak.
inline constexpr double kRateSpan = 5.0;
inline constexpr double kNearPeakBand = 5.0;

struct Figure {
  std::optional<double> value;  // absent when it cannot exist
  bool incomplete = false;      // its span meets a break of the line
};

struct RunFigures {
  std::array<Figure, kFigureCount> figures{};

  const Figure& operator[](FigureId id) const noexcept { return figures[figureIndex(id)]; }
  Figure& operator[](FigureId id) noexcept { return figures[figureIndex(id)]; }
};

RunFigures computeFigures(const RunCurve& curve, const Thresholds& thresholds);

}  // namespace lotrix::review
