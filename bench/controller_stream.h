#pragma once
// Records as the controller sends them during a run: varying values, and
// every fourth an idle record without "O=". Shared by the benchmarks and the
// line feeder.

#include <cstddef>
#include <string>

namespace lotrix::bench {

inline std::string controllerRecord(int n) {
  std::string s = "WK=" + std::to_string(n * 7 % 101) + "VP=1.2RL=" + std::to_string(100 + n % 150) +
                  "hG=0SrSR=" + std::to_string(n % 3) + "WP=" + std::to_string(1 + n % 4) +
                  "WT=" + std::to_string(20 + n * 3 % 230) + "GS";
  if (n % 4 != 3) s += "O=1";
  s += "SN=" + std::to_string(n * 11 % 61);
  return s;
}

inline std::string controllerStream(std::size_t bytes) {
  std::string s;
  for (int n = 0; s.size() < bytes; ++n) s += controllerRecord(n);
  return s;
}

}  // namespace lotrix::bench
