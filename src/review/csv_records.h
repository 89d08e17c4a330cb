#pragma once
// RFC 4180 records from a stream of text given in pieces: fields split at
// commas, quoted fields with their doubled quotes, records ending in LF or
// CRLF (a CR outside quotes is dropped). A record is handed on once its
// line end has come; what follows the last line end waits for more text,
// and finish() tells whether anything was left there (a cut last row).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lotrix::review {

class CsvRecords {
 public:
  using Handler = std::function<void(const std::vector<std::string>& fields)>;
  explicit CsvRecords(Handler handler) : handler_(std::move(handler)) {}

  void feed(std::string_view text);
  // True when text after the last line end was left (and dropped).
  bool finish();

 private:
  void endField();

  Handler handler_;
  std::vector<std::string> fields_;
  std::string field_;
  bool quoted_ = false;      // inside quotes
  bool afterQuote_ = false;  // a quote inside quotes: the end, or the first of two
  bool started_ = false;     // something of a record has come
};

}  // namespace lotrix::review
