#pragma once
// The controller's telemetry record as text, e.g.
//   WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40
// Fields follow one another without separators; a receiver finds each value by
// the text that follows it ("VP", "RL", "h", "Sr", "WP", "WT", "GS", "S", end).
// The next record's "WK=" closes a record, so values hold only digits and ".".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lotrix::sim {

struct TelemetryRecord {
  int upperPower = 0;          // WK=  upper heater power, %
  std::string firmware;        // VP=  firmware version, e.g. "1.2"
  int lowerTemperature = 0;    // RL=  lower heater temperature, °C
  int unused = 0;              // hG=  sent always, value not read
  int mode = 0;                // SR=  operating mode
  int profile = 0;             // WP=  active profile number
  int thermocouple = 0;        // WT=  thermocouple temperature, °C
  std::optional<int> process;  // O=   present only while a process runs
  int lowerPower = 0;          // SN=  lower heater power, %
};

// One field as it stands in the stream: key, value and the fixed text that
// follows the value ("Sr" after hG=, "GS" after WT=, nothing elsewhere).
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
