#include "sim/record_format.h"

namespace lotrix::sim {

std::vector<RecordField> recordFields(const TelemetryRecord& r) {
  std::vector<RecordField> fields = {
      {"WK=", std::to_string(r.upperPower), ""},
      {"VP=", r.firmware, ""},
      {"RL=", std::to_string(r.lowerTemperature), ""},
      {"hG=", std::to_string(r.unused), "Sr"},
      {"SR=", std::to_string(r.mode), ""},
      {"WP=", std::to_string(r.profile), ""},
      {"WT=", std::to_string(r.thermocouple), "GS"},
  };
  if (r.process) fields.push_back({"O=", std::to_string(*r.process), ""});
  fields.push_back({"SN=", std::to_string(r.lowerPower), ""});
  return fields;
}

std::string joinFields(const std::vector<RecordField>& fields) {
  std::string text;
  for (const RecordField& f : fields) {
    text += f.key;
    text += f.value;
    text += f.trailer;
  }
  return text;
}

std::string formatRecord(const TelemetryRecord& record) { return joinFields(recordFields(record)); }

}  // namespace lotrix::sim
