#pragma once
// The character range that THIDelete and THICopy work on, counted from the
// end: with position p and count c, a text of length L gives the 1-based
// start L - c - p + 2 and the range [start, start + c). The range is clipped
// to the text: only the part of it that lies inside the text counts, so any
// L, p and c (negative, huge, L < 2) give a valid, possibly empty, range.

#include <cstddef>
#include <cstdint>

namespace lotrix {

// The settings of THIDelete and THICopy: the range's position and count.
struct FromEndSettings {
  std::int32_t position = 0;
  std::int32_t count = 0;
};

}  // namespace lotrix

namespace lotrix::detail {

struct ByteRange {
  std::size_t offset = 0;  // 0-based
  std::size_t length = 0;
};

ByteRange fromEndRange(std::size_t textLength, std::int32_t position, std::int32_t count);

}  // namespace lotrix::detail
