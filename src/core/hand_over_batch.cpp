/*
 * Counts the open batches per thread and calls one process-wide handler when a thread's count
 * returns to zero.
 */
#include "core/hand_over_batch.h"

#include <atomic>

namespace lotrix {
namespace {

thread_local int openBatches = 0;
constinit std::atomic<void (*)()> closeHandler{nullptr};

}  // namespace

HandOverBatch::HandOverBatch() noexcept { ++openBatches; }

HandOverBatch::~HandOverBatch() {
  // Two nested batches count 2, 1, 0: only the outer close calls the handler, with isOpen()
  // already false.
  if (--openBatches != 0) return;
  if (void (*handler)() = closeHandler.load(std::memory_order_acquire)) handler();
}

bool HandOverBatch::isOpen() noexcept { return openBatches > 0; }

void HandOverBatch::setCloseHandler(void (*handler)()) noexcept {
  closeHandler.store(handler, std::memory_order_release);
}

}  // namespace lotrix
