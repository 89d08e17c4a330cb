#include "core/shared_text.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/tdata.h"

namespace lotrix {
namespace {

const std::string kLong = "WK=12VP=1.2RL=150hG=0SrSR=1WP=2WT=230GSO=1SN=7END";

TEST(SharedText, CopiesOfALongTextShareItsBytesAndAShortTextStaysInline) {
  const SharedText text(kLong);
  const SharedText copy = text;
  EXPECT_TRUE(copy.sharesBufferWith(text));
  EXPECT_EQ(copy.data(), text.data());
  EXPECT_EQ(copy, kLong);

  const SharedText shortText(std::string_view("123456789012345"));
  const SharedText shortCopy = shortText;
  EXPECT_FALSE(shortCopy.sharesBufferWith(shortText));
  EXPECT_EQ(shortCopy, "123456789012345");

  // A TData copy, as a hub makes one for each output, shares the same way.
  const TData value(kLong);
  const TData valueCopy = value;
  EXPECT_TRUE(valueCopy.sdata.sharesBufferWith(value.sdata));
}

TEST(SharedText, TakeMovesTheBytesOutOfTheLastHolderAndCopiesThemFromAShared) {
  for (const std::string& original : {kLong, std::string("short"), std::string()}) {
    SharedText text(original);
    SharedText copy = text;
    std::string taken = copy.take();
    EXPECT_EQ(taken, original);
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(text, original) << "the other holder's text changed";

    taken += "changed";
    EXPECT_EQ(text, original) << "the taken string still shares the holder's bytes";
  }

  SharedText only(kLong);
  const char* bytes = only.data();
  const std::string moved = only.take();
  EXPECT_EQ(moved.data(), bytes) << "the only holder's bytes were copied";
}

TEST(SharedText, AssignmentsKeepEveryHolderValid) {
  SharedText a(kLong);
  SharedText b(std::string_view("tiny"));
  b = a;
  a = SharedText(std::string_view("other"));
  EXPECT_EQ(b, kLong);
  EXPECT_EQ(a, "other");
  const SharedText& self = b;
  b = self;
  EXPECT_EQ(b, kLong);
  const SharedText c = std::move(b);
  EXPECT_EQ(c, kLong);
}

// Under ThreadSanitizer: holders on several threads read the bytes and take
// them, in no set order; whichever takes last moves them out while the
// others may still be copying.
TEST(SharedText, HoldersOnSeveralThreadsReadAndTakeOneBuffer) {
  for (int round = 0; round < 100; ++round) {
    SharedText text(kLong);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([copy = text]() mutable {
        EXPECT_EQ(copy, kLong);
        EXPECT_EQ(copy.take(), kLong);
      });
    }
    text = SharedText();
    for (std::thread& thread : threads) thread.join();
  }
}

}  // namespace
}  // namespace lotrix
