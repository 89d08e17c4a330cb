#include "decode/decode_run.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/delivery.h"
#include "decode/chunk_sizes.h"
#include "decode/record_text.h"
#include "protocol/stream_decoder.h"

namespace lotrix::decode {

namespace {

// Writes all of `text`; the errno of a short write, else 0.
int writeAll(std::FILE* out, const std::string& text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), out) == text.size()) return 0;
  return errno != 0 ? errno : EIO;
}

}  // namespace

DecodeResult decodeStream(std::FILE* in, std::FILE* out, const Options& options) {
  Delivery::startUp();
  std::string text;
  if (options.csv) text = csvHeader();
  StreamDecoder stream([&](const DecodedRecord& record) {
    text += options.csv ? csvRow(record) : recordLine(record);
  });
  ChunkSizes sizes =
      options.randomChunks ? ChunkSizes::random(options.seed) : ChunkSizes::fixed(options.chunk);

  // buffer[0, filled) holds input not fed yet; `left` bytes of the current
  // chunk remain to be fed. A chunk that fits the buffer is fed whole; a
  // larger one as each read brings it.
  std::vector<char> buffer(kReadBuffer);
  std::size_t filled = 0;
  std::size_t left = sizes.next();
  DecodeResult result;
  for (;;) {
    errno = 0;
    const std::size_t want = buffer.size() - filled;  // never 0: see below
    const std::size_t got = std::fread(buffer.data() + filled, 1, want, in);
    const int readErrno = errno;
    filled += got;

    std::size_t at = 0;
    for (;;) {
      const std::size_t available = filled - at;
      if (available >= left) {
        stream.feed(std::string_view(buffer.data() + at, left));
        at += left;
        left = sizes.next();
      } else if (left > buffer.size() && available > 0) {
        stream.feed(std::string_view(buffer.data() + at, available));
        left -= available;  // still at least 1
        at = filled;
      } else {
        break;
      }
    }
    // What is kept is shorter than a chunk that fits, so there is room.
    std::memmove(buffer.data(), buffer.data() + at, filled - at);
    filled -= at;

    if (got < want) {
      if (std::ferror(in)) result.readError = readErrno != 0 ? readErrno : EIO;
      break;
    }
    if ((result.writeError = writeAll(out, text)) != 0) return result;
    text.clear();
  }
  if (result.readError == 0 && filled > 0) stream.feed(std::string_view(buffer.data(), filled));
  if ((result.writeError = writeAll(out, text)) != 0) return result;
  errno = 0;
  if (std::fflush(out) != 0 || std::ferror(out)) result.writeError = errno != 0 ? errno : EIO;
  return result;
}

}  // namespace lotrix::decode
