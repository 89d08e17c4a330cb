#pragma once
// The nine fields of a telemetry record, in the order in which the decoder
// searches for them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lotrix {

enum class Field : std::uint8_t {
  Thermocouple,            // "WT=" .. "GS"
  LowerHeaterTemperature,  // "RL=" .. "h"
  ActiveProfile,           // "WP=" .. "WT"
  Mode,                    // "SR=" .. "WP"
  UpperHeaterPower,        // "WK=" .. "VP"
  LowerHeaterPower,        // "SN=" .. "END"
  Firmware,                // "VP=" .. "RL"
  ProcessOff,              // "hG=" .. "Sr": STOP disabled, lamp dark (value not read)
  ProcessOn,               // "O=" .. "S": lamp lit, STOP enabled (value not read)
};

inline constexpr std::size_t kFieldCount = 9;

inline constexpr std::array<Field, kFieldCount> kFields = {
    Field::Thermocouple,     Field::LowerHeaterTemperature, Field::ActiveProfile,
    Field::Mode,             Field::UpperHeaterPower,       Field::LowerHeaterPower,
    Field::Firmware,         Field::ProcessOff,             Field::ProcessOn,
};

constexpr std::size_t fieldIndex(Field field) noexcept { return static_cast<std::size_t>(field); }

}  // namespace lotrix
