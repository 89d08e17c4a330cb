#pragma once
// A failure to be told to the user, as it travels through the element
// network: one multi-value of four parts, every text UTF-8,
//
//   [connection]  integer: the connection it belongs to (the serial port
//                 counts connects from 1); 0 for a failure that belongs to
//                 no connection
//   [line]        string: the diagnostic, English, one stderr line without
//                 the "lotrix: " prefix, e.g.
//                 "cannot open the serial port: COM7: /dev/ttyUSB0: Permission denied (...)"
//   [headline]    string: what happened, Russian, the first line of the
//                 warning box
//   [detail]      string: why, Russian, the rest of the box: the line's
//                 reason with the program's own words and hints in Russian
//                 and what the system says (paths, its message) as it
//                 says it
//
// Whoever acts on a connection's failure compares `connection` with the
// live connection first: a report of an earlier connection changes nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "core/reason.h"
#include "core/tdata.h"

namespace lotrix {

struct FailureReport {
  std::int32_t connection = 0;
  std::string line;
  std::string headline;
  std::string detail;

  // `why.english` is the line, `why.russian` the detail.
  static FailureReport of(std::int32_t connection, std::string headline, Reason why) {
    return {connection, std::move(why.english), std::move(headline), std::move(why.russian)};
  }

  TData toData() const;
  // Nothing when `data` is not a report of this shape.
  static std::optional<FailureReport> fromData(const TData& data);

  bool operator==(const FailureReport&) const = default;
};

}  // namespace lotrix
