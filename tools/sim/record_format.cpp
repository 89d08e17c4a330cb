#include "sim/record_format.h"

#include <utility>

#include "protocol/telemetry_field.h"

namespace lotrix::sim {

namespace {

// The record's value of a field; none when the record does not send it.
std::optional<std::string> valueOf(const TelemetryRecord& r, Field field) {
  switch (field) {
    case Field::Thermocouple: return std::to_string(r.thermocouple);
    case Field::LowerHeaterTemperature: return std::to_string(r.lowerTemperature);
    case Field::ActiveProfile: return std::to_string(r.profile);
    case Field::Mode: return std::to_string(r.mode);
    case Field::UpperHeaterPower: return std::to_string(r.upperPower);
    case Field::LowerHeaterPower: return std::to_string(r.lowerPower);
    case Field::Firmware: return r.firmware;
    case Field::ProcessOff: return std::to_string(r.unused);
    case Field::ProcessOn:
      if (r.process) return std::to_string(*r.process);
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::vector<RecordField> recordFields(const TelemetryRecord& r) {
  std::vector<RecordField> fields;
  std::vector<Field> sent;
  for (const Field field : kStreamOrder) {
    if (std::optional<std::string> value = valueOf(r, field)) {
      fields.push_back({fieldSpec(field).marker, std::move(*value), {}});
      sent.push_back(field);
    }
  }
  // A terminator that the next marker (or, after the last field, the record
  // end the receiver sees) begins with needs no text of its own.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view following = i + 1 < fields.size() ? fields[i + 1].key : kRecordEnd;
    const std::string_view terminator = fieldSpec(sent[i]).terminator;
    if (following.substr(0, terminator.size()) != terminator) fields[i].trailer = terminator;
  }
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
