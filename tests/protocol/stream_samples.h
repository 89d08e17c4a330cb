#pragma once
// Sample controller streams for the protocol tests.

#include <cstdint>
#include <random>
#include <string>

namespace lotrix::testing {

// One record as the controller writes it, without the next record's "WK=".
inline std::string sampleRecord(int n) {
  const bool idle = n % 5 == 4;  // some idle records carry no "O=" field
  std::string r = "WK=" + std::to_string(n % 100) + "VP=1.2RL=" + std::to_string(100 + n % 150) +
                  "hG=0SrSR=" + std::to_string(n % 3) + "WP=" + std::to_string(1 + n % 4) +
                  "WT=" + std::to_string(20 + n % 230) + "GS";
  if (!idle) r += "O=1";
  r += "SN=" + std::to_string(n % 60);
  return r;
}

// A stream that opens in the middle of a record and mixes healthy records
// with the stream's oddities (each record is delivered once, some cut short): blanks, raw bytes, a "WK" inside a value,
// control characters and markers of the wrong case.
inline std::string mixedStream(int records, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string s = "P=3WT=2 GSO=1SN=4";  // the tail of a record joined late
  for (int n = 0; n < records; ++n) {
    std::string r = sampleRecord(n);
    switch (n == 0 ? 7 : random() % 8) {  // the first record stays healthy
      case 0: r.insert(5, " "); break;
      case 1: r += std::string("\0\x01%2", 4); break;
      case 2: r.insert(4, "WK"); break;  // ends the record early
      case 3: r += "\r\n"; break;
      case 4: r += "wk=9"; break;
      default: break;
    }
    s += r;
  }
  return s + "WK=";
}

}  // namespace lotrix::testing
