#pragma once
// How lotrix-decode writes records: one line of record text each, or the
// CSV rows of protocol/record_csv.h.

#include <string>

#include "protocol/record_csv.h"
#include "protocol/stream_decoder.h"

namespace lotrix::decode {

// The default output: the record text, escaped, and a line feed.
std::string recordLine(const DecodedRecord& record);

}  // namespace lotrix::decode
