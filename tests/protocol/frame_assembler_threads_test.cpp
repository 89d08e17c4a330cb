// The assembler keeps no tie to a thread: chunks may come from any thread as
// long as they come one at a time, as the worker's first read and the
// timer's reads do.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/multi.h"
#include "event_log.h"
#include "protocol/frame_assembler.h"
#include "stream_samples.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using FrameAssemblerThreads = testing::DeliveryOn;

TEST_F(FrameAssemblerThreads, ChunksFromTwoThreadsInTurnGiveTheRecordsOfTheWholeStream) {
  const std::string stream = testing::mixedStream(200, 11);
  THIMultiElementEx<FrameAssembler> reference;
  testing::EventLog expected;
  connect(reference.out(FrameAssembler::kRecordOut), expected.tagged("record"));
  call(reference.in(FrameAssembler::kChunkIn), TData(stream));
  ASSERT_EQ(expected.entries.size(), 200u);

  THIMultiElementEx<FrameAssembler> assembler;
  testing::EventLog got;
  connect(assembler.out(FrameAssembler::kRecordOut), got.tagged("record"));
  std::mutex turn;
  std::size_t next = 0;  // the next chunk's offset, guarded by `turn`
  auto reader = [&] {
    for (;;) {
      std::lock_guard lock(turn);
      if (next >= stream.size()) return;
      call(assembler.in(FrameAssembler::kChunkIn), TData(stream.substr(next, 37)));
      next += 37;
    }
  };
  std::thread worker(reader);
  std::thread timer(reader);
  worker.join();
  timer.join();
  EXPECT_EQ(got.entries, expected.entries);
}

}  // namespace
}  // namespace lotrix
