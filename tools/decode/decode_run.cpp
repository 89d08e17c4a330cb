#include "decode/decode_run.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "core/delivery.h"
#include "decode/chunk_sizes.h"
#include "decode/record_text.h"
#include "protocol/stream_decoder.h"

namespace lotrix::decode {

int decodeStream(std::FILE* in, std::FILE* out, const Options& options) {
  Delivery::startUp();
  std::string text;
  if (options.csv) text = csvHeader();
  StreamDecoder stream([&](const DecodedRecord& record) {
    text += options.csv ? csvRow(record) : recordLine(record);
  });
  ChunkSizes sizes =
      options.randomChunks ? ChunkSizes::random(options.seed) : ChunkSizes::fixed(options.chunk);

  std::vector<char> block(64 * 1024);
  std::string waiting;  // read, not yet fed
  std::size_t want = sizes.next();
  int error = 0;
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(block.data(), 1, block.size(), in);
    waiting.append(block.data(), got);
    std::size_t at = 0;
    while (waiting.size() - at >= want) {
      stream.feed(std::string_view(waiting).substr(at, want));
      at += want;
      want = sizes.next();
    }
    waiting.erase(0, at);
    if (got < block.size()) {
      if (std::ferror(in)) error = errno != 0 ? errno : EIO;
      break;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    text.clear();
  }
  if (error == 0 && !waiting.empty()) stream.feed(waiting);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
  return error;
}

}  // namespace lotrix::decode
