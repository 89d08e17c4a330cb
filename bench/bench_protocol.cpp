// The frame assembler and the decoder's nine searches on a controller
// stream, in serial-read chunks of 100 bytes, into a sink (no widgets).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "controller_stream.h"
#include "core/delivery.h"
#include "core/multi.h"
#include "core/points.h"
#include "protocol/frame_assembler.h"
#include "protocol/telemetry_decoder.h"

namespace {

using namespace lotrix;
using bench::controllerStream;

// Times a fixed generated stream going through the assembler, whose record output feeds the
// decoder, whose field outputs all end in one counting sink. The network is wired once, before
// delivery starts, so the timed loop holds only the chunk calls.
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

  // Generation stops at the end of the record that reaches 65,536 bytes, so a pass makes at least
  // 656 calls; substr cuts the last chunk to what is left.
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
  // The sink's count runs on across passes, hence the division by the iterations.
  state.counters["field_values_per_pass"] =
      static_cast<double>(sink.values) / static_cast<double>(state.iterations());
  Delivery::reset();
}
BENCHMARK(BM_AssembleAndDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
