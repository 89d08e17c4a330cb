#pragma once
// The sizes of the chunks in which lotrix-decode feeds the stream: all the
// same, or drawn from a seed (0 to 100 bytes, empty chunks included), the
// same sequence on every machine.

#include <cstddef>
#include <cstdint>

namespace lotrix::decode {

class ChunkSizes {
 public:
  static ChunkSizes fixed(std::size_t size) { return ChunkSizes(size, false, 0); }
  static ChunkSizes random(std::uint64_t seed) { return ChunkSizes(0, true, seed); }

  static constexpr std::size_t kMaxRandom = 100;

  std::size_t next();

 private:
  ChunkSizes(std::size_t size, bool random, std::uint64_t state)
      : size_(size), random_(random), state_(state) {}

  std::size_t size_;
  bool random_;
  std::uint64_t state_;
};

}  // namespace lotrix::decode
