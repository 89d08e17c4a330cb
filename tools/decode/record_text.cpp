/*
 * Ends each record's escaped text with a line feed.
 */
#include "decode/record_text.h"

namespace lotrix::decode {

std::string recordLine(const DecodedRecord& record) { return escapeText(record.text) + '\n'; }

}  // namespace lotrix::decode
