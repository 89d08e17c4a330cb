#include "elements/from_end_range.h"

#include <algorithm>

namespace lotrix::detail {

ByteRange fromEndRange(std::size_t textLength, std::int32_t position, std::int32_t count) {
  if (count <= 0) return {};
  // 64-bit arithmetic: no int32 value of p or c can overflow it.
  const auto length = static_cast<std::int64_t>(textLength);
  const std::int64_t first = length - count - position + 2;  // 1-based
  const std::int64_t lo = std::max<std::int64_t>(first, 1);
  const std::int64_t hi = std::min<std::int64_t>(first + count, length + 1);  // exclusive
  if (lo >= hi) return {};
  return {static_cast<std::size_t>(lo - 1), static_cast<std::size_t>(hi - lo)};
}

}  // namespace lotrix::detail
