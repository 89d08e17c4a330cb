/*
 * Feeds byte streams in chunks to a wrapped frame assembler and checks what comes out and what
 * stays pending. A record opens with "WK=" and closes at the next "WK", which stays pending
 * because it may open the following record; the record is delivered without blanks and with "END"
 * added. Both outputs are wired to one EventLog before the first chunk, so the log shows each
 * record followed by its processed event, then one more for the chunk. The later tests cover
 * chunking, the bound on pending text and the reset.
 */
#include "protocol/frame_assembler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/multi.h"
#include "event_log.h"
#include "stream_samples.h"
#include "support/delivery_on.h"
#include "support/wrapper_points.h"

namespace lotrix {
namespace {

using V = std::vector<std::string>;
// The fixture below takes the role name; the container goes by Assembler here.
using Assembler = FrameAssembler;
using Wrapper = THIMultiElementEx<Assembler>;

// The records that a fresh assembler delivers for `stream` fed in chunks of
// `size` bytes.
V recordsInChunksOf(const std::string& stream, std::size_t size) {
  // Only the record output is connected, so each entry starts with "record:" and cutting 7
  // characters leaves the bare text. The size must not be 0, since the loop advances by it.
  Wrapper assembler;
  testing::EventLog events;
  connect(assembler.out(Assembler::kRecordOut), events.tagged("record"));
  for (std::size_t at = 0; at < stream.size(); at += size) {
    call(assembler.in(Assembler::kChunkIn), TData(stream.substr(at, size)));
  }
  V records;
  for (const std::string& entry : events.entries) records.push_back(entry.substr(7));
  return records;
}

constexpr std::size_t kLimit = Assembler::kPendingLimit;

// The explicit size keeps text after a NUL, where building a string from the bare pointer would
// stop.
std::string bytes(const char* text, std::size_t size) { return std::string(text, size); }

// Fixture with one assembler whose two outputs share a log. State carries over from feed to feed
// within a test, so the tests can build up pending text step by step.
class FrameAssembler : public testing::DeliveryOn {
 protected:
  FrameAssembler() {
    connect(assembler.out(Assembler::kRecordOut), log.tagged("record"));
    connect(assembler.out(Assembler::kProcessedOut), log.tagged("done"));
  }

  void feed(const std::string& chunk) {
    call(assembler.in(Assembler::kChunkIn), TData(chunk));
  }
  void feedInChunks(const std::string& stream, std::size_t size) {
    for (std::size_t at = 0; at < stream.size(); at += size) feed(stream.substr(at, size));
  }
  std::string pending() { return assembler.currentInstance()->pendingText(); }
  // Taking the log also throws away its "done" entries, so a call returns just the records since
  // the log was last taken.
  V records() {
    V out;
    for (const std::string& e : log.take()) {
      if (e.rfind("record:", 0) == 0) out.push_back(e.substr(7));
    }
    return out;
  }

  Wrapper assembler;
  testing::EventLog log;
};

TEST_F(FrameAssembler, CutsRecordsAndKeepsTheStreamFromTheLastClosingMarker) {
  struct Case {
    const char* what;
    V chunks;
    V log;
    std::string pending;
  };
  // In the split-marker row, "WK=1W" completes nothing and logs one "done". "K=2W" then makes the
  // pending text "WK=1WK=2W", which gives WK=1END, its "done" and the chunk's "done", and leaves
  // "WK=2W" waiting for the last "K".
  const Case cases[] = {
      {"a record completed by the next chunk",
       {"WK=1", "2VP=3WK=4"},
       {"done", "record:WK=12VP=3END", "done", "done"},
       "WK=4"},
      {"blanks removed", {"WK= 1 2 VP=3WK="}, {"record:WK=12VP=3END", "done", "done"}, "WK="},
      {"bytes before the first record dropped",
       {"xyWK=5WK="},
       {"record:WK=5END", "done", "done"},
       "WK="},
      {"adjacent records in one chunk, then an empty chunk",
       {"WK=aWK=bWK=cWK=", ""},
       {"record:WK=aEND", "done", "record:WK=bEND", "done", "record:WK=cEND", "done", "done",
        "done"},
       "WK="},
      {"lower-case wk= starts nothing; only bytes that may begin a marker wait",
       {"wk=1wk=W"}, {"done"}, "=W"},
      {"junk after a record's closing marker goes", {"WK=1WKjunk"},
       {"record:WK=1END", "done", "done"}, "nk"},
      {"junk before a started record goes", {"junkWK=1", "2"}, {"done", "done"}, "WK=12"},
      {"empty chunk, nothing pending", {""}, {"done"}, ""},
      {"a started record waits for its closing marker",
       {"WK=12", "3", "4WK"},
       {"done", "done", "record:WK=1234END", "done", "done"},
       "WK"},
      {"markers split across chunks",
       {"WK=1W", "K=2W", "K"},
       {"done", "record:WK=1END", "done", "done", "record:WK=2END", "done", "done"},
       "WK"},
      {"a WK inside a value ends the record early, its rest is dropped",
       {"WK=1WK2VP=3WK=4WK"},
       {"record:WK=1END", "done", "record:WK=4END", "done", "done"},
       "WK"},
      {"the closing marker's case matters", {"WK=1wKWK"}, {"record:WK=1wKEND", "done", "done"}, "WK"},
      {"NUL, 0x01 and % pass unchanged",
       {bytes("WK=\0\x01%2", 7), bytes("%1%\0WK", 6)},
       {"done", "record:" + bytes("WK=\0\x01%2%1%\0END", 14), "done", "done"},
       "WK"},
      {"only 0x20 is a blank",
       {"WK=1\t2\r\n 3WK"},
       {"record:WK=1\t2\r\n3END", "done", "done"},
       "WK"},
  };
  for (const Case& c : cases) {
    // A new assembler for each row, so pending text from one row cannot leak into the next.
    Wrapper fresh;
    testing::EventLog events;
    connect(fresh.out(Assembler::kRecordOut), events.tagged("record"));
    connect(fresh.out(Assembler::kProcessedOut), events.tagged("done"));
    for (const std::string& chunk : c.chunks) {
      call(fresh.in(Assembler::kChunkIn), TData(chunk));
    }
    EXPECT_EQ(events.entries, c.log) << c.what;
    EXPECT_EQ(fresh.currentInstance()->pendingText(), c.pending) << c.what;
  }
}

TEST_F(FrameAssembler, RecordsDoNotDependOnTheChunking) {
  const std::string stream = testing::mixedStream(300, 7);
  feed(stream);
  const V whole = records();
  // Must stop the test on failure, as front() below needs a record to be there.
  ASSERT_EQ(whole.size(), 300u);
  EXPECT_EQ(whole.front(), "WK=0VP=1.2RL=100hG=0SrSR=0WP=1WT=20GSO=1SN=0END");

  // Sizes 1 and 2 are shorter than the three bytes of "WK=", so they split every opening marker.
  for (std::size_t size : {1, 2, 3, 7, 100, 1000}) {
    EXPECT_EQ(recordsInChunksOf(stream, size), whole) << "chunks of " << size;
  }

  for (std::uint32_t seed : {1u, 2u, 3u}) {
    Wrapper other;
    testing::EventLog events;
    connect(other.out(Assembler::kRecordOut), events.tagged("record"));
    connect(other.out(Assembler::kProcessedOut), events.tagged("done"));
    std::mt19937 random(seed);
    std::size_t chunks = 0;
    for (std::size_t at = 0; at < stream.size(); ++chunks) {
      // Sizes run from 0 to 100. An empty chunk leaves the position alone but is still counted,
      // because it too must give a processed event.
      const std::size_t size = random() % 101;  // empty chunks too
      call(other.in(Assembler::kChunkIn), TData(stream.substr(at, size)));
      at += size;
    }
    V got;
    std::size_t done = 0;
    for (const std::string& e : events.entries) {
      if (e == "done") {
        ++done;
      } else {
        got.push_back(e.substr(7));
      }
    }
    EXPECT_EQ(got, whole) << "random chunks, seed " << seed;
    EXPECT_EQ(done, got.size() + chunks) << "one processed event per record and per chunk";
  }
}

TEST_F(FrameAssembler, AStreamWithoutMarkersLeavesNoMoreThanAMarkersBeginning) {
  // Without a marker only the last two bytes are kept, as they may begin "WK=". Each round
  // therefore ends with "xW", however much came before.
  for (int i = 0; i < 100; ++i) feed(std::string(99, 'x') + "W");
  EXPECT_EQ(pending(), "xW");
  EXPECT_EQ(log.take().size(), 100u);  // one processed event per chunk
  // The "W" kept from the last round joins this "K=" to form the opening marker, so the record is
  // found although its marker was split.
  feed("K=1WK");
  EXPECT_EQ(records(), V{"WK=1END"});
}

TEST_F(FrameAssembler, AStartedRecordThatFitsIsKeptPastTheBound) {
  const std::string started = "WK=" + std::string(4000, 'y');
  // The 5000 junk bytes alone exceed the limit, yet they must not cost the record its place: they
  // are dropped as they come, and the 4003 bytes from "WK=" on still fit.
  feedInChunks(std::string(5000, 'x') + started, 100);
  EXPECT_EQ(pending(), started);
  feed("WK");
  EXPECT_EQ(records(), V{started + "END"});
}

TEST_F(FrameAssembler, AStartedRecordThatDoesNotFitIsDropped) {
  // These 4203 bytes pass the limit before a closing marker arrives, so the opening marker is
  // dropped along with the body.
  feedInChunks("WK=" + std::string(4200, 'y'), 100);
  EXPECT_LE(pending().size(), kLimit);
  EXPECT_EQ(pending().find("WK="), std::string::npos);
  // Had the old "WK=" survived, the first "WK" here would close the long record and deliver it
  // ahead of WK=2.
  feed("WK=2WK");
  EXPECT_EQ(records(), V{"WK=2END"});
}

// A record waits in the pending text until the last byte of its closing
// marker arrives, so everything before that byte has to fit. Longer records
// are dropped also when they arrive whole, so chunking never matters.
TEST_F(FrameAssembler, TheLongestRecordFitsInEveryChunkingALongerOneInNone) {
  for (std::size_t body : {kLimit - 4, kLimit - 3}) {  // |"WK=" body "W"| = limit, limit + 1
    const std::string record = "WK=" + std::string(body, 'y');
    // The trailing "WK=1WK" closes the long record and adds a short one, which must come through
    // even when the long one is dropped.
    const std::string stream = record + "WK=1WK";
    const V expected = body == kLimit - 4 ? V{record + "END", "WK=1END"} : V{"WK=1END"};
    // The last size sends the whole stream at once, 5 bytes over the limit with the shorter body,
    // so a large chunk alone must not cause a drop.
    for (std::size_t size : {std::size_t{1}, std::size_t{100}, stream.size()}) {
      EXPECT_EQ(recordsInChunksOf(stream, size), expected) << "body " << body << ", chunks of " << size;
    }
  }
}

TEST_F(FrameAssembler, ResetEmptiesThePendingText) {
  feed("WK=12");
  // Clears the "done" of the first feed, so the empty log below proves that the reset itself sends
  // no event.
  log.take();
  call(assembler.in(Assembler::kResetIn));
  EXPECT_EQ(pending(), "");
  EXPECT_TRUE(log.entries.empty());
  // If "WK=12" were still pending, this would deliver WK=123END first.
  feed("3WK=4WK");
  EXPECT_EQ(records(), V{"WK=4END"});
}

TEST_F(FrameAssembler, WrapperHasTheAssemblersShape) {
  // The alias is needed here: inside a TEST_F body, FrameAssembler names the fixture class.
  testing::expectNoPointPastTheCounts<Assembler>(assembler);
}

}  // namespace
}  // namespace lotrix
