#pragma once
// The work of lotrix-decode: a stream through the frame assembler and the
// telemetry decoder, the records written out.

#include <cstddef>
#include <cstdio>

#include "decode/decode_options.h"

namespace lotrix::decode {

// The most bytes of the input held at once, whatever the chunk size: a
// larger chunk reaches the assembler as the same bytes in several pieces,
// which gives the same records (they never depend on the chunking).
inline constexpr std::size_t kReadBuffer = 64 * 1024;

struct DecodeResult {
  int readError = 0;   // errno of a failed read of `in`, else 0
  int writeError = 0;  // errno of a failed write or flush of `out`, else 0
};

// Switches event delivery on, reads `in` to its end in chunks as `options`
// say and writes the records to `out`, flushing it at the end. Stops at the
// first failed read or write; what was decoded before a failed read has
// been written.
DecodeResult decodeStream(std::FILE* in, std::FILE* out, const Options& options);

}  // namespace lotrix::decode
