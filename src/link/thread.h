#pragma once
// THIThread: the worker. Each start runs a pass on a new thread: sleep the
// pause, fire onExecute on that thread, and, with run-once on, end.
//
//   doStart    ignored while a pass runs (restart off); otherwise joins the
//              finished thread and starts a new pass. The running mark is
//              set before the new thread runs.
//   doStop     requests a stop, wakes the pause and joins the pass. A stop
//              during the pause (or while the pass waits for the chain)
//              cancels its execute. From inside the pass it only requests
//              the stop.
//   onExecute  once per iteration, on the worker thread, no value.
//
// With a processing chain, onExecute runs with the chain locked: the pass
// waits for a timer tick in progress to finish. The destructor stops and
// joins.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/points.h"
#include "link/processing_chain.h"

namespace lotrix {

class THIThread : NonCopyable {
 public:
  explicit THIThread(ProcessingChain* chain = nullptr);
  ~THIThread();

  Input doStart = input<&THIThread::start>(this, "doStart");
  Input doStop = input<&THIThread::stop>(this, "doStop");
  Event onExecute{"onExecute"};

  bool running() const noexcept { return running_.load(std::memory_order_acquire); }
  // What doStop does, callable while delivery is off (teardown).
  void stopAndJoin();

 private:
  void start(TData& data);
  void stop(TData&) { stopAndJoin(); }
  void pass();
  bool stopRequested();

  static constexpr std::chrono::milliseconds kPause{10};
  static constexpr bool kRunOnce = true;  // restart is off: see start()

  ProcessingChain* const chain_;

  std::mutex control_;  // serialises start, stop and teardown; guards thread_
  std::thread thread_;

  std::mutex mutex_;  // guards stop_
  std::condition_variable wake_;
  bool stop_ = false;

  std::atomic<bool> running_{false};
};

}  // namespace lotrix
