#pragma once
// The command line of lotrix-decode:
//   lotrix-decode [--csv] [--chunk N | --random-chunks SEED] [FILE]
//   lotrix-decode --print-network

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lotrix::decode {

inline constexpr std::size_t kSerialReadSize = 100;

struct Options {
  bool csv = false;
  bool randomChunks = false;
  std::size_t chunk = kSerialReadSize;  // fixed chunk size, when not random
  std::uint64_t seed = 0;               // of the random chunk sizes
  std::string file;                     // empty: standard input
  bool help = false;
  bool version = false;
  bool printNetwork = false;  // the decoding network as a Graphviz graph
};

struct ParsedOptions {
  std::optional<Options> options;  // empty when the command line is wrong
  std::string error;               // then: what is wrong, one line
};

// The arguments after the program name. "-" as FILE means standard input.
ParsedOptions parseOptions(std::span<const char* const> args);

std::string usage();

}  // namespace lotrix::decode
