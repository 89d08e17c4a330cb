// The frame assembler and the telemetry decoder on any stream and any
// chunking. Input: byte 0 seeds the chunk sizes, byte 1 sets the largest
// chunk (1 to 256 bytes; empty chunks come too; at most 17 chunks), the rest
// is the stream.
// Checks that the records and their decoded fields are those of the whole
// stream fed at once, that a reset leaves the assembler as good as new, that
// every record has the normalised form and that the pending text stays
// within its bound.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/delivery.h"
#include "protocol/frame_assembler.h"
#include "protocol/stream_decoder.h"

namespace {

using namespace lotrix;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

class ChunkSizes {
 public:
  ChunkSizes(std::uint8_t seed, std::uint8_t largest)
      : state_(seed * 2654435761u + 1), largest_(largest + 1u) {}
  std::size_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ % (largest_ + 1u);
  }

 private:
  std::uint32_t state_;
  std::uint32_t largest_;
};

// Every chunk runs the whole network, which under the sanitizers is what an
// input costs: after this many chunks the rest of the stream is one more.
constexpr std::size_t kMostChunks = 16;

std::vector<std::string_view> chunksOf(std::string_view stream, ChunkSizes sizes) {
  std::vector<std::string_view> chunks;
  for (std::size_t at = 0; at < stream.size();) {
    const std::size_t n = chunks.size() < kMostChunks ? sizes.next() : stream.size() - at;
    chunks.push_back(stream.substr(at, n));
    at += n;
  }
  return chunks;
}

struct Decoded {
  std::vector<DecodedRecord> records;
  StreamDecoder stream{[this](const DecodedRecord& r) { records.push_back(r); }};
};

void checkRecordForm(const DecodedRecord& record) {
  const std::string& text = record.text;
  check(text.starts_with("WK=") && text.ends_with("END"));
  check(text.find(' ') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    Delivery::startUp();
    return true;
  }();
  (void)started;
  if (size < 2) return 0;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::vector<std::string_view> chunks = chunksOf(stream, ChunkSizes(data[0], data[1]));

  Decoded whole;
  whole.stream.feed(stream);
  for (const DecodedRecord& record : whole.records) checkRecordForm(record);

  Decoded chunked;
  for (const std::string_view chunk : chunks) {
    chunked.stream.feed(chunk);
    check(chunked.stream.pendingText().size() <= FrameAssembler::kPendingLimit);
  }
  chunked.stream.feed({});
  check(chunked.records == whole.records);

  // A reset halfway: what follows decodes as on a fresh assembler.
  const std::size_t half = chunks.size() / 2;
  Decoded resetHalfway, fresh;
  for (std::size_t i = 0; i < half; ++i) resetHalfway.stream.feed(chunks[i]);
  resetHalfway.stream.reset();
  check(resetHalfway.stream.pendingText().empty());
  const std::size_t before = resetHalfway.records.size();
  for (std::size_t i = half; i < chunks.size(); ++i) {
    resetHalfway.stream.feed(chunks[i]);
    fresh.stream.feed(chunks[i]);
  }
  check(std::vector<DecodedRecord>(resetHalfway.records.begin() + static_cast<std::ptrdiff_t>(before),
                                   resetHalfway.records.end()) == fresh.records);
  return 0;
}
