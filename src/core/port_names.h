#pragma once
// Names for the numbered points of a container's inner edge. A container
// names each of its inputs, outputs and data points next to its in/out table
// and checks, when it compiles, that the names number every point of each
// kind exactly once:
//
//   static constexpr std::size_t kRecordIn = 0;
//   static constexpr std::size_t kResetIn = 1;
//   static constexpr std::size_t kInputCount = 2;
//   static_assert(namesEveryPort(kInputCount, kRecordIn, kResetIn));
//   THIEditMulti edit{kInputCount, kOutputCount, kDataCount};
//
// Inserting a point then means renumbering the names after it and raising
// the count; a name left out, a number given twice or a count that disagrees
// fails the build instead of miswiring the network.

#include <cstddef>
#include <type_traits>

namespace lotrix {

// True when `numbers` are exactly 0 .. count - 1, in any order.
template <class... Numbers>
constexpr bool namesEveryPort(std::size_t count, Numbers... numbers) {
  static_assert((std::is_same_v<Numbers, std::size_t> && ...), "port names are std::size_t");
  if (sizeof...(numbers) != count) return false;
  const std::size_t list[sizeof...(numbers) + 1] = {numbers..., 0};
  for (std::size_t i = 0; i < count; ++i) {
    if (list[i] >= count) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (list[j] == list[i]) return false;
    }
  }
  return true;
}

}  // namespace lotrix
