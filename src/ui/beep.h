#pragma once
// Beep: one beep of the system's bell, for something the program did by
// itself that the user should notice (the guard of --stop-above sent
// СТОП).
//
//   doBeep   beeps once; the value is ignored
//
// Threads: any thread; the beep is made on the GUI thread, never waiting
// for it.

#include <atomic>

#include "core/points.h"

namespace lotrix {

class Beep : NonCopyable {
 public:
  Input doBeep = input<&Beep::beep>(this, "doBeep");

  // The beeps asked for so far (tests).
  int count() const noexcept { return count_.load(); }

 private:
  void beep(TData&);

  std::atomic<int> count_{0};
};

}  // namespace lotrix
