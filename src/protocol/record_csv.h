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

// The CSV header and one row per record, each ending in a line feed (CRLF is
// optional in RFC 4180; a line feed keeps the output line-oriented). The
// columns: each field's last value in the record (empty when it has none),
// then process: "on" (STOP enabled), "off" (disabled) or empty.
std::string csvHeader();
std::string csvRow(const DecodedRecord& record);

}  // namespace lotrix
