#pragma once
// THILength: the length of a text in bytes.
//
//   doLength   measures dataText's answer, else the incoming value, and fires
//              onResult with the length (integer), by forwarding.
//   onResult   the length.
//   getResult  the last length (integer 0 before the first).
//   dataText   where the text is read from (optional).

#include <cstdint>
#include <limits>
#include <string>

#include "core/points.h"
#include "elements/read_text.h"

namespace lotrix {

class THILength : NonCopyable {
 public:
  THILength() = default;

  Input doLength = input<&THILength::length>(this, "doLength");
  Event onResult{"onResult"};
  DataSource getResult = source<&THILength::result>(this, "getResult");
  DataPoint dataText{"dataText"};

 private:
  void length(TData& data) {
    const SharedText text = detail::takeText(dataText, data, {});
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    length_ = static_cast<std::int32_t>(text.size() < kMax ? text.size() : kMax);
    data = TData(length_);
    onResult.forward(data);
  }
  void result(TData& out) const { out = TData(length_); }

  std::int32_t length_ = 0;
};

}  // namespace lotrix
