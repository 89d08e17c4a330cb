#pragma once
// How lotrix-decode writes records: Windows-1251 text as UTF-8 with control
// bytes escaped, and CSV rows of the decoded fields.

#include <string>
#include <string_view>

#include "protocol/stream_decoder.h"

namespace lotrix::decode {

// Windows-1251 bytes as UTF-8, one line: "\" becomes "\\"; CR, LF and TAB
// become \r, \n and \t; every other byte below 0x20, and 0x7F, becomes \xHH
// (lower-case hex).
std::string escapeText(std::string_view cp1251);

// A CSV field by RFC 4180: quoted when it holds a comma, a quote, CR or LF,
// with its quotes doubled.
std::string csvField(std::string_view text);

// The default output: the record text, escaped, and a line feed.
std::string recordLine(const DecodedRecord& record);

// The CSV header and one row per record, each ending in a line feed (CRLF is
// optional in RFC 4180; a line feed keeps the output line-oriented).
std::string csvHeader();
std::string csvRow(const DecodedRecord& record);

}  // namespace lotrix::decode
