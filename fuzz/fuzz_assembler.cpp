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

  // Back to the state of a new network, if the reset keeps its word (the
  // fresh network of every input checks that): the reset and an empty chunk
  // leave no text behind. So an input frees whatever it allocated, and
  // libFuzzer has no cause to run it again in search of a leak.
  void restart() {
    stream.reset();
    stream.feed({});
    records = {};
  }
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

  // Built once: under the sanitizers a network costs as much to build as to
  // run a short input through.
  static Decoded& whole = *new Decoded;
  static Decoded& chunked = *new Decoded;

  whole.stream.feed(stream);
  for (const DecodedRecord& record : whole.records) checkRecordForm(record);

  for (const std::string_view chunk : chunks) {
    chunked.stream.feed(chunk);
    check(chunked.stream.pendingText().size() <= FrameAssembler::kPendingLimit);
  }
  chunked.stream.feed({});
  check(chunked.records == whole.records);

  // A reset after the stream: the second half of the chunks decodes as on a
  // fresh assembler.
  chunked.stream.reset();
  chunked.records.clear();
  check(chunked.stream.pendingText().empty());
  Decoded fresh;
  for (std::size_t i = chunks.size() / 2; i < chunks.size(); ++i) {
    chunked.stream.feed(chunks[i]);
    fresh.stream.feed(chunks[i]);
  }
  check(chunked.records == fresh.records);

  whole.restart();
  chunked.restart();
  return 0;
}
