#pragma once
// The processing chain lock: one chunk at a time runs the chain behind the
// serial port's read (frame assembler, decoder, readouts, graph).
//
// The worker's pass holds it while its execute event runs (open, reset,
// first read and the processing of that chunk) and waits for it; a timer
// tick only tries it and is dropped when the chain is busy, so ticks are
// never queued. The owner creates it before the worker and the timer and
// releases it after them.

#include <mutex>

#include "core/points.h"

namespace lotrix {

class ProcessingChain : NonCopyable {
 public:
  void lock() { mutex_.lock(); }
  bool try_lock() { return mutex_.try_lock(); }
  void unlock() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
};

}  // namespace lotrix
