/*
 * Writes decoded records as CSV text. Header and row walk the same field table and skip the same
 * columns, which keeps their cells aligned. A value is first escaped and converted from CP1251 to
 * UTF-8, then quoted if needed; as line breaks are already escaped by then, a record's values
 * cannot split its row.
 */
#include "protocol/record_csv.h"

#include "core/cp1251.h"
#include "protocol/telemetry_field.h"

namespace lotrix {

std::string escapeText(std::string_view cp1251) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(cp1251.size() + cp1251.size() / 2);
  std::size_t plain = 0;  // start of the run of bytes not yet written
  // Converts the waiting run up to, but not including, upTo, then steps over that byte, which the
  // caller writes as an escape.
  auto flush = [&](std::size_t upTo) {
    out += cp1251ToUtf8(cp1251.substr(plain, upTo - plain));
    plain = upTo + 1;
  };
  for (std::size_t i = 0; i < cp1251.size(); ++i) {
    // Without the cast, Cyrillic bytes from 0x80 up would be negative where char is signed, and
    // would be taken for control bytes.
    const auto byte = static_cast<unsigned char>(cp1251[i]);
    if (byte >= 0x20 && byte != 0x7F && byte != '\\') continue;
    flush(i);
    switch (byte) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        // Always two digits: byte 0x1B becomes \x1b.
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
  }
  if (plain < cp1251.size()) out += cp1251ToUtf8(cp1251.substr(plain));
  return out;
}

// Quotes only when a comma, quote or line break requires it, and doubles inner quotes: a"b becomes
// "a""b".
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// The columns: the fields of kFieldTable that have a CSV name, in Field
// order, then the process column.
namespace {

const char* lineEnd(CsvLineEnd end) { return end == CsvLineEnd::CrLf ? "\r\n" : "\n"; }

}  // namespace

std::string csvHeader(CsvLineEnd end) {
  std::string header;
  for (const FieldSpec& column : kFieldTable) {
    if (column.csvName.empty()) continue;
    header += column.csvName;
    header += ',';
  }
  header += "process";
  header += lineEnd(end);
  return header;
}

std::string csvRow(const DecodedRecord& record, CsvLineEnd end) {
  std::string row;
  for (const FieldSpec& column : kFieldTable) {
    if (column.csvName.empty()) continue;
    // A field without a value leaves its cell empty, but the comma below is still written so that
    // later cells stay in their columns.
    if (const std::string* value = record.lastValue(column.field)) {
      row += csvField(escapeText(*value));
    }
    row += ',';
  }
  switch (record.process) {
    case ProcessState::On: row += "on"; break;
    case ProcessState::Off: row += "off"; break;
    case ProcessState::Unchanged: break;
  }
  row += lineEnd(end);
  return row;
}

}  // namespace lotrix
