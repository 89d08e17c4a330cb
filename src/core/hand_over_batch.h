#pragma once
// A batch of hand-overs to the GUI thread: while one is open on a thread,
// what the widget elements hand to the GUI thread from there is collected,
// and goes to the GUI thread in one piece when the outermost batch of the
// thread closes. The serial port element opens one around each chunk it
// delivers, so the readouts, the buttons, the lamps and the graph of one
// chunk change together, in one event of the GUI thread.
//
// No Qt here: the GUI layer (ui/gui_thread) does the collecting and sets the
// handler that sends a closed batch; without it a batch does nothing.
//
// Threads: a batch belongs to the thread that opened it, and is closed on it.

#include "core/points.h"

namespace lotrix {

class HandOverBatch : NonCopyable {
 public:
  HandOverBatch() noexcept;
  ~HandOverBatch();

  // True while a batch is open on the calling thread.
  static bool isOpen() noexcept;

  // Called on a thread when its outermost batch closes. Set once, by the GUI
  // layer, before the first batch opens.
  static void setCloseHandler(void (*handler)()) noexcept;
};

}  // namespace lotrix
