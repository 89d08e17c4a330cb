#pragma once
// The operating system's half of CloseSignals: catches the close signals and
// lets one thread block until one has come. Implemented per system
// (close_signal_source_posix.cpp).
//
// Threads: next() on one thread at a time; wake() from any thread.

#include <memory>

#include "core/non_copyable.h"

namespace lotrix::platform {

class CloseSignalSource : NonCopyable {
 public:
  // Starts catching at once. One instance at a time.
  CloseSignalSource();
  // Puts the previous handling back.
  ~CloseSignalSource();

  // Blocks until a signal has come that an earlier call did not report, or
  // until wake(); returns the count of signals caught since construction.
  unsigned next();
  void wake();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace lotrix::platform
