// lotrix-decode: turns a captured controller stream back into records.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "core/multi.h"
#include "core/network_dot.h"
#include "core/network_record.h"
#include "core/version.h"
#include "decode/decode_options.h"
#include "decode/decode_run.h"
#include "platform/program_console.h"
#include "protocol/stream_decoder.h"

namespace {

// Takes an errno value and returns the exit status, so that callers can return its result
// directly.
int cannotWrite(int error) {
  std::fprintf(stderr, "lotrix-decode: cannot write the output: %s\n", std::strerror(error));
  return 1;
}

// The network that decodes a stream, recorded while it is built.
std::string decodingNetwork() {
  // Declared outside the block because it outlives the recording: at the closing brace the decoder
  // goes first, then the recording, and only then is the graph drawn.
  lotrix::NetworkRecord network;
  {
    lotrix::NetworkRecording recording(network);
    const auto decoder = lotrix::buildContainer<lotrix::StreamDecoder>(
        lotrix::StreamDecoder::RecordHandler());
  }
  return lotrix::networkDot(network);
}

// Closes standard output, so that a failure of its last write is seen too.
// Returns the exit status.
int closeOutput(int status) {
  // Cleared so that a value found after fclose comes from closing. If an earlier write failed but
  // closing works, errno may still be 0, and EIO stands in.
  errno = 0;
  // Must be asked before fclose, after which the stream may no longer be used.
  const bool failed = std::ferror(stdout) != 0;
  if (std::fclose(stdout) != 0 || failed) return cannotWrite(errno != 0 ? errno : EIO);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lotrix::decode;
  lotrix::platform::useBinaryStandardStreams();
  const ParsedOptions parsed =
      parseOptions(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  if (!parsed.options) {
    std::fprintf(stderr, "lotrix-decode: %s\n%s", parsed.error.c_str(), usage().c_str());
    return 2;
  }
  const Options& options = *parsed.options;
  // When several of these are given, help wins over the network and the network over the version;
  // FILE is then never opened.
  if (options.help) {
    std::fputs(usage().c_str(), stdout);
    return closeOutput(0);
  }
  if (options.printNetwork) {
    std::fputs(decodingNetwork().c_str(), stdout);
    return closeOutput(0);
  }
  if (options.version) {
    // The version is printed by its length, so it needs no terminating zero.
    std::printf("lotrix-decode %.*s\n", static_cast<int>(lotrix::kVersion.size()), lotrix::kVersion.data());
    return closeOutput(0);
  }

  const char* name = options.file.empty() ? "standard input" : options.file.c_str();
  std::FILE* in = options.file.empty() ? stdin : std::fopen(name, "rb");
  if (!in) {
    std::fprintf(stderr, "lotrix-decode: cannot open %s: %s\n", name, std::strerror(errno));
    return 1;
  }
  const DecodeResult result = decodeStream(in, stdout, options);
  if (in != stdin) std::fclose(in);
  // A write error is reported first and ends the program without closeOutput, so it is told only
  // once.
  if (result.writeError != 0) return cannotWrite(result.writeError);
  if (result.readError != 0) {
    std::fprintf(stderr, "lotrix-decode: cannot read %s: %s\n", name,
                 std::strerror(result.readError));
    // The records decoded before the failed read are already in the output, which is still closed
    // and checked.
    return closeOutput(1);
  }
  return closeOutput(0);
}
