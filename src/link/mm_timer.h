#pragma once
// THIMMTimer: the 10 ms acquisition timer, periodic, ticking on its own
// thread. Not running at creation. The auto-stop count is 0 in this program:
// the timer never stops by itself; with a count of n it stops (and fires
// onStop) after n ticks since the latest start.
//
//   doStart   reloads the remaining ticks from the auto-stop count and
//             starts the timer unless it runs (the period then goes on
//             undisturbed).
//   doStop    kills the timer if it runs, then fires onStop (also when it
//             did not run).
//   onTimer   one tick, on the timer thread, no value.
//   onStop    no value.
//
// A tick that comes while the previous one is still being handled is lost,
// and so is one that finds the processing chain busy: ticks are never
// queued.
//
// With IdleTicks::restUntilStart, a tick during which no start came (in the
// acquisition cycle: its read found the port closed, so no chunk was
// processed and nothing started the timer) lets the timer rest: no tick
// fires until the next start, stop or kill, and then the period goes on
// from the grid. The ticks it leaves out would have read nothing, so a
// disconnected monitor does not wake 100 times a second for nothing.
//
// kill() is for teardown: it stops the timer for good without onStop and
// waits for any tick in progress; starts after it are ignored. The
// destructor kills.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "core/points.h"
#include "link/processing_chain.h"
#include "platform/periodic_timer.h"

namespace lotrix {

enum class IdleTicks { keepTicking, restUntilStart };

class THIMMTimer : NonCopyable {
 public:
  explicit THIMMTimer(ProcessingChain* chain = nullptr, std::int32_t autoStop = 0,
                      IdleTicks idle = IdleTicks::keepTicking);
  ~THIMMTimer();

  Input doStart = input<&THIMMTimer::start>(this, "doStart");
  Input doStop = input<&THIMMTimer::stop>(this, "doStop");
  Event onTimer{"onTimer"};
  Event onStop{"onStop"};

  void kill();
  bool running() const { return timer_.running(); }

 private:
  void start(TData& data);
  void stop(TData& data);
  void tick();
  // Waits until a start, stop or kill since `wakes`; on the timer thread.
  void restSince(std::uint64_t wakes);

  static constexpr std::chrono::milliseconds kInterval{10};  // at 1 ms resolution
  ProcessingChain* const chain_;
  const std::int32_t autoStop_;
  const IdleTicks idle_;
  std::atomic<std::int32_t> remaining_;
  std::atomic<bool> busy_{false};

  std::mutex mutex_;  // guards the members below; start is made under it
  std::condition_variable ticksDone_;
  std::condition_variable woken_;
  int ticksInProgress_ = 0;  // also those of a timer thread already killed
  bool killed_ = false;
  std::uint64_t wakes_ = 0;  // starts, stops and kills so far
  int stopping_ = 0;         // stops waiting for the timer thread to end

  platform::PeriodicTimer timer_;  // last: killed before the rest goes
};

}  // namespace lotrix
