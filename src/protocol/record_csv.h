#pragma once
// Decoded records as text: Windows-1251 values as UTF-8 with control bytes
// escaped, and CSV rows of the decoded fields (RFC 4180). lotrix-decode
// --csv and the run log write the same columns this way.

#include <string>
#include <string_view>

#include "protocol/record_decoder.h"

namespace lotrix {

// Windows-1251 bytes as UTF-8, one line: "\" becomes "\\"; CR, LF and TAB
// become \r, \n and \t; every other byte below 0x20, and 0x7F, becomes \xHH
// (lower-case hex).
std::string escapeText(std::string_view cp1251);

// A CSV field by RFC 4180: quoted when it holds a comma, a quote, CR or LF,
// with its quotes doubled.
std::string csvField(std::string_view text);

// How a header or row ends: lotrix-decode writes a line feed, so that its
// output stays line-oriented for pipes; a file meant for spreadsheets (the
// run log) ends its lines in CRLF, as RFC 4180 has it.
enum class CsvLineEnd { LineFeed, CrLf };

// The CSV header and one row per record. The columns: each field's last value
// in the record (empty when it has none), then process: "on" (STOP enabled),
// "off" (disabled) or empty.
std::string csvHeader(CsvLineEnd end = CsvLineEnd::LineFeed);
std::string csvRow(const DecodedRecord& record, CsvLineEnd end = CsvLineEnd::LineFeed);

}  // namespace lotrix
