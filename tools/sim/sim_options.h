#pragma once
// Command line of lotrix-sim.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lotrix::sim {

inline constexpr std::uint64_t kDefaultSeed = 1;
inline constexpr int kDefaultRate = 4;
inline constexpr int kMaxRate = 1000;

struct SimOptions {
  bool help = false;
  bool version = false;
  bool fast = false;                   // no pacing, the run compressed in simulated time
  bool faults = false;                 // inject line faults
  std::uint64_t seed = kDefaultSeed;
  int rate = kDefaultRate;             // records per (simulated) second
  std::optional<std::uint64_t> count;  // stop after this many records
  std::string linkPath;                // symlink to the pseudo-terminal, removed at exit
  std::string devicePath;              // write to this device instead of a pseudo-terminal
};

struct ParsedOptions {
  std::optional<SimOptions> options;  // empty on error
  std::string error;                  // what was wrong, for stderr
};

// Parses the arguments after the program name. Accepts "--name value" and
// "--name=value".
ParsedOptions parseSimOptions(const std::vector<std::string_view>& args);

std::string simUsage();

}  // namespace lotrix::sim
