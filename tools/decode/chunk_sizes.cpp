#include "decode/chunk_sizes.h"

namespace lotrix::decode {

std::size_t ChunkSizes::next() {
  if (!random_) return size_;
  // splitmix64: fixed by its definition, unlike the standard distributions.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<std::size_t>(z % (kMaxRandom + 1));
}

}  // namespace lotrix::decode
