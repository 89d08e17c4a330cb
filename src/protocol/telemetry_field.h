#pragma once
// The nine fields of a telemetry record and the one table that describes
// them. The decoder's searches, the CSV columns (lotrix-decode --csv and the
// run log) and the simulator's record writer are all built from kFieldTable;
// a new field is a new Field value, a row here and its place in
// kStreamOrder.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lotrix {

// In the order in which the decoder searches for them.
enum class Field : std::uint8_t {
  Thermocouple,
  LowerHeaterTemperature,
  ActiveProfile,
  Mode,
  UpperHeaterPower,
  LowerHeaterPower,
  Firmware,
  ProcessOff,
  ProcessOn,
};

inline constexpr std::size_t kFieldCount = 9;

constexpr std::size_t fieldIndex(Field field) noexcept { return static_cast<std::size_t>(field); }

struct FieldSpec {
  Field field;
  // The value is the text strictly between the marker and the first
  // terminator after it, in the normalised record (ending in "END").
  std::string_view marker;
  std::string_view terminator;
  // The CSV column; empty for the two process fields, which share the
  // "process" column.
  std::string_view csvName;
  // Where the window shows the value.
  std::string_view destination;
};

inline constexpr std::array<FieldSpec, kFieldCount> kFieldTable = {{
    {Field::Thermocouple, "WT=", "GS", "thermocouple",
     "temperature panel (red), graph line 1"},
    {Field::LowerHeaterTemperature, "RL=", "h", "lower_heater",
     "temperature panel (blue), graph line 2"},
    {Field::ActiveProfile, "WP=", "WT", "profile", "active profile panel"},
    {Field::Mode, "SR=", "WP", "mode", "mode panel"},
    {Field::UpperHeaterPower, "WK=", "VP", "upper_power", "power panel (magenta), graph line 3"},
    {Field::LowerHeaterPower, "SN=", "END", "lower_power", "power panel (sky blue), graph line 4"},
    {Field::Firmware, "VP=", "RL", "firmware", "firmware version panel"},
    {Field::ProcessOff, "hG=", "Sr", "", "STOP disabled, process lamp dark (value not read)"},
    {Field::ProcessOn, "O=", "S", "", "process lamp lit, STOP enabled (value not read)"},
}};

constexpr const FieldSpec& fieldSpec(Field field) noexcept {
  return kFieldTable[fieldIndex(field)];
}

// Every Field in decoding order.
inline constexpr std::array<Field, kFieldCount> kFields = [] {
  std::array<Field, kFieldCount> fields{};
  for (std::size_t i = 0; i < kFieldCount; ++i) fields[i] = kFieldTable[i].field;
  return fields;
}();

// The order in which the controller sends the fields. A ProcessOn field is
// present only while a soldering process runs.
inline constexpr std::array<Field, kFieldCount> kStreamOrder = {
    Field::UpperHeaterPower, Field::Firmware,     Field::LowerHeaterTemperature,
    Field::ProcessOff,       Field::Mode,         Field::ActiveProfile,
    Field::Thermocouple,     Field::ProcessOn,    Field::LowerHeaterPower,
};

// What the frame assembler puts at the end of every record in place of the
// next record's opening marker.
inline constexpr std::string_view kRecordEnd = "END";

namespace detail {

constexpr bool tableIsInFieldOrder() {
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (fieldIndex(kFieldTable[i].field) != i) return false;
    if (kFieldTable[i].marker.empty() || kFieldTable[i].terminator.empty()) return false;
  }
  return true;
}

constexpr bool streamOrderHoldsEveryFieldOnce() {
  std::array<bool, kFieldCount> seen{};
  for (const Field field : kStreamOrder) {
    if (fieldIndex(field) >= kFieldCount || seen[fieldIndex(field)]) return false;
    seen[fieldIndex(field)] = true;
  }
  return true;
}

}  // namespace detail

static_assert(detail::tableIsInFieldOrder(), "one row per Field, in Field order, with markers");
static_assert(detail::streamOrderHoldsEveryFieldOnce(), "kStreamOrder holds every Field once");

}  // namespace lotrix
