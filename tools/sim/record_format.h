#pragma once
// The controller's telemetry record as text, e.g.
//   WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40
// Fields follow one another without separators, in kStreamOrder, each as its
// marker and value from the protocol's field table; a receiver finds each
// value by its terminator ("VP", "RL", "h", "Sr", "WP", "WT", "GS", "S",
// end). The next record's "WK=" closes a record, so values hold only digits
// and ".".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lotrix::sim {

struct TelemetryRecord {
  int upperPower = 0;          // UpperHeaterPower, %
  std::string firmware;        // Firmware, e.g. "1.2"
  int lowerTemperature = 0;    // LowerHeaterTemperature, °C
  int unused = 0;              // ProcessOff: sent always, value not read
  int mode = 0;                // Mode: operating mode
  int profile = 0;             // ActiveProfile: active profile number
  int thermocouple = 0;        // Thermocouple temperature, °C
  std::optional<int> process;  // ProcessOn: present only while a process runs
  int lowerPower = 0;          // LowerHeaterPower, %
};

// One field as it stands in the stream: key (the field's marker), value and
// the trailer, the field's terminator when what follows the value does not
// begin with it ("Sr" after hG=, "GS" after WT=, nothing elsewhere).
struct RecordField {
  std::string_view key;
  std::string value;
  std::string_view trailer;
};

// The record's fields in stream order.
std::vector<RecordField> recordFields(const TelemetryRecord& record);

// Fields written one after the other.
std::string joinFields(const std::vector<RecordField>& fields);

std::string formatRecord(const TelemetryRecord& record);

}  // namespace lotrix::sim
