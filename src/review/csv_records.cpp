/*
 * Parses CSV one character at a time, keeping all state in members so that a record, or even a
 * doubled quote, may be split between feed() calls. For example, a,"b""c" and a line feed hand on
 * the fields a and b"c.
 */
#include "review/csv_records.h"

namespace lotrix::review {

void CsvRecords::endField() {
  fields_.push_back(std::move(field_));
  // A moved-from string has unspecified content, so it is cleared before reuse.
  field_.clear();
}

void CsvRecords::feed(std::string_view text) {
  for (const char c : text) {
    if (quoted_) {
      if (afterQuote_) {
        afterQuote_ = false;
        if (c == '"') {
          field_ += '"';
          continue;
        }
        quoted_ = false;  // the closing quote: c is read as outside quotes
      } else if (c == '"') {
        afterQuote_ = true;
        continue;
      } else {
        field_ += c;
        continue;
      }
    }
    started_ = true;
    switch (c) {
      case '"': quoted_ = true; break;
      case ',': endField(); break;
      case '\r': break;
      case '\n':
        endField();
        handler_(fields_);
        fields_.clear();
        started_ = false;
        break;
      default: field_ += c;
    }
  }
}

bool CsvRecords::finish() {
  // Must be worked out before the state below is reset for the next stream.
  const bool cut = started_ || quoted_ || !field_.empty();
  fields_.clear();
  field_.clear();
  quoted_ = afterQuote_ = started_ = false;
  return cut;
}

}  // namespace lotrix::review
