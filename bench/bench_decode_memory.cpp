// lotrix-decode's memory for a long capture: the decoding loop of the tool
// on a generated controller stream of 1 GiB (LOTRIX_BENCH_DECODE_MIB sets
// another size), read from a pipe, written to /dev/null, with chunk sizes
// from the serial read size to one far beyond the read buffer. Reports the
// process's peak resident set after each run and the throughput.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "decode/decode_options.h"
#include "decode/decode_run.h"

namespace {

using namespace lotrix::decode;

std::size_t streamBytes() {
  const char* mib = std::getenv("LOTRIX_BENCH_DECODE_MIB");
  return static_cast<std::size_t>(mib ? std::strtoull(mib, nullptr, 10) : 1024) << 20;
}

// One megabyte or so of records as the controller sends them, repeated.
std::string recordBlock() {
  std::string s;
  for (int n = 0; s.size() < (1u << 20); ++n) {
    s += "WK=" + std::to_string(n * 7 % 101) + "VP=1.2RL=" + std::to_string(100 + n % 150) +
         "hG=0SrSR=" + std::to_string(n % 3) + "WP=" + std::to_string(1 + n % 4) +
         "WT=" + std::to_string(20 + n * 3 % 230) + "GSO=1SN=" + std::to_string(n * 11 % 61);
  }
  return s;
}

double peakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void decodeGenerated(benchmark::State& state, const Options& options) {
  const std::size_t total = streamBytes();
  const std::string block = recordBlock();
  std::FILE* sink = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe");
      break;
    }
    std::thread writer([&, fd = fds[1]] {
      for (std::size_t sent = 0; sent < total;) {
        const std::size_t n = std::min(block.size(), total - sent);
        const ssize_t put = write(fd, block.data(), n);
        if (put <= 0) break;
        sent += static_cast<std::size_t>(put);
      }
      close(fd);
    });
    std::FILE* in = fdopen(fds[0], "rb");
    const DecodeResult result = decodeStream(in, sink, options);
    std::fclose(in);
    writer.join();
    if (result.readError != 0 || result.writeError != 0) state.SkipWithError("decode failed");
  }
  std::fclose(sink);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
  state.counters["input_MiB"] = static_cast<double>(total >> 20);
  state.counters["peak_rss_MiB"] = peakRssMiB();
}

void BM_DecodeFixedChunks(benchmark::State& state) {
  Options options;
  options.chunk = static_cast<std::size_t>(state.range(0));
  decodeGenerated(state, options);
}
BENCHMARK(BM_DecodeFixedChunks)
    ->Arg(100)
    ->Arg(kReadBuffer + 1)
    ->Arg(1'000'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_DecodeCsvRandomChunks(benchmark::State& state) {
  Options options;
  options.csv = true;
  options.randomChunks = true;
  options.seed = 7;
  decodeGenerated(state, options);
}
BENCHMARK(BM_DecodeCsvRandomChunks)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
