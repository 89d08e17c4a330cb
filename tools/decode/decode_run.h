#pragma once
// The work of lotrix-decode: a stream through the frame assembler and the
// telemetry decoder, the records written out.

#include <cstdio>

#include "decode/decode_options.h"

namespace lotrix::decode {

// Switches event delivery on, reads `in` to its end in chunks as `options`
// say and writes the records to `out`. Returns 0, or the errno of a failed
// read; what was decoded up to then has been written.
int decodeStream(std::FILE* in, std::FILE* out, const Options& options);

}  // namespace lotrix::decode
