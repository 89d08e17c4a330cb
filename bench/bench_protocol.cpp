// The frame assembler and the decoder's nine searches on a controller
// stream, in serial-read chunks of 100 bytes, into a sink (no widgets).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/delivery.h"
#include "core/multi.h"
#include "core/points.h"
#include "protocol/frame_assembler.h"
#include "protocol/telemetry_decoder.h"

namespace {

using namespace lotrix;

// Records as the controller sends them during a run: varying values, and
// every fourth an idle record without "O=".
std::string controllerStream(std::size_t bytes) {
  std::string s;
  for (int n = 0; s.size() < bytes; ++n) {
    s += "WK=" + std::to_string(n * 7 % 101) + "VP=1.2RL=" + std::to_string(100 + n % 150) +
         "hG=0SrSR=" + std::to_string(n % 3) + "WP=" + std::to_string(1 + n % 4) +
         "WT=" + std::to_string(20 + n * 3 % 230) + "GS";
    if (n % 4 != 3) s += "O=1";
    s += "SN=" + std::to_string(n * 11 % 61);
  }
  return s;
}

class Sink : NonCopyable {
 public:
  Input doTake = input<&Sink::take>(this);
  std::size_t values = 0;
  std::size_t bytes = 0;

 private:
  void take(TData& d) {
    ++values;
    bytes += d.sdata.size();
  }
};

void BM_AssembleAndDecode(benchmark::State& state) {
  Delivery::reset();
  THIMultiElementEx<FrameAssembler> assembler;
  TelemetryDecoder decoder;
  Sink sink;
  connect(assembler.out(FrameAssembler::kRecordOut), decoder.doRecord);
  for (const Field field : kFields) connect(decoder.found(field), sink.doTake);
  Delivery::startUp();

  const std::string stream = controllerStream(64 * 1024);
  constexpr std::size_t kChunk = 100;
  const Input in = assembler.in(FrameAssembler::kChunkIn);
  for (auto _ : state) {
    for (std::size_t at = 0; at < stream.size(); at += kChunk) {
      call(in, TData(std::string_view(stream).substr(at, kChunk)));
    }
    benchmark::DoNotOptimize(sink.values);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
  state.counters["field_values_per_pass"] =
      static_cast<double>(sink.values) / static_cast<double>(state.iterations());
  Delivery::reset();
}
BENCHMARK(BM_AssembleAndDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
