// The live mark on its own: a silent live connection is drawn stale and its
// silence counted each second; a record ends it at once; a connection's end
// stops the count.

#include "display/live_mark.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/delivery_on.h"
#include "support/event_loop.h"

namespace lotrix {
namespace {

using namespace std::chrono_literals;
using testing::processEventsUntil;

class Marks : NonCopyable {
 public:
  Input live = input<&Marks::takeLive>(this);
  Input stale = input<&Marks::takeStale>(this);
  Input silence = input<&Marks::takeSilence>(this);
  std::vector<std::string> seen;

  bool saw(const std::string& mark) const { return std::find(seen.begin(), seen.end(), mark) != seen.end(); }

 private:
  void takeLive(TData&) { seen.push_back("live"); }
  void takeStale(TData&) { seen.push_back("stale"); }
  void takeSilence(TData& d) { seen.push_back("silent " + d.toStr()); }
};

class LiveMarkTest : public testing::DeliveryOn {
 protected:
  LiveMarkTest() {
    connect(mark.onLive, marks.live);
    connect(mark.onStale, marks.stale);
    connect(mark.onSilence, marks.silence);
  }
  void open() { call(mark.doOpen); }
  void shut() { call(mark.doShut); }
  void record() { call(mark.doRecord); }
  // Runs the event loop for `span`, a record every `every` when given.
  void spend(std::chrono::milliseconds span, std::chrono::milliseconds every = 0ms) {
    const auto end = std::chrono::steady_clock::now() + span;
    auto next = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
      if (every > 0ms && std::chrono::steady_clock::now() >= next) {
        record();
        next += every;
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
  }

  LiveMark mark{150ms};
  Marks marks;
};

TEST_F(LiveMarkTest, ASilentConnectionIsStaleAndItsSilenceCountedEachSecond) {
  open();
  ASSERT_TRUE(processEventsUntil([&] { return marks.saw("silent 2"); }, 5s));
  EXPECT_EQ(marks.seen, (std::vector<std::string>{"stale", "silent 1", "silent 2"}))
      << "no record since the open: stale once, then the seconds";
}

TEST_F(LiveMarkTest, RecordsKeepItLiveAndOneAfterASilenceBringsItBackAtOnce) {
  open();
  record();
  spend(600ms, 30ms);
  EXPECT_EQ(marks.seen, std::vector<std::string>{"live"}) << "records 30 ms apart are no silence";

  ASSERT_TRUE(processEventsUntil([&] { return marks.saw("silent 1"); }, 5s));
  marks.seen.clear();
  record();
  EXPECT_EQ(marks.seen, (std::vector<std::string>{"live", "silent 0"}));
  spend(100ms, 30ms);
  EXPECT_EQ(marks.seen.size(), 2u);
}

TEST_F(LiveMarkTest, TheEndOfAConnectionStopsTheCountAndItsLateRecordsChangeNothing) {
  open();
  record();
  shut();
  record();  // late, of the connection that is over
  spend(400ms);
  EXPECT_EQ(marks.seen, (std::vector<std::string>{"live", "stale"}));
}

// A record framed on another thread is handed to the GUI thread; while one
// waits there, the records after it hand nothing over, and the one that
// waited still restarts the silence.
TEST_F(LiveMarkTest, RecordsOfAReadingThreadKeepItLive) {
  open();
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop.load()) {
      record();
      std::this_thread::sleep_for(20ms);
    }
  });
  spend(600ms);
  stop.store(true);
  reader.join();
  EXPECT_EQ(marks.seen, std::vector<std::string>{"live"});
}

}  // namespace
}  // namespace lotrix
