/*
 * Keeps one process-wide delivery flag and one mutex-guarded queue of start handlers, which
 * startUp() and finishBuild() drain through the same loop.
 */
#include "delivery.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace lotrix {
namespace {

std::atomic<bool> deliveryOn{false};

struct StartQueue {
  std::mutex mutex;
  std::vector<std::function<void()>> handlers;
  bool started = false;
};

StartQueue& startQueue() {
  static StartQueue queue;
  return queue;
}

void runQueued(StartQueue& queue, std::unique_lock<std::mutex>& lock) {
  while (!queue.handlers.empty()) {
    // Taking the batch out and unlocking lets a handler register another without deadlock; the
    // loop then runs that one too.
    auto handlers = std::exchange(queue.handlers, {});
    lock.unlock();
    for (auto& handler : handlers) handler();
    lock.lock();
  }
}

}  // namespace

bool Delivery::enabled() noexcept { return deliveryOn.load(std::memory_order_acquire); }

void Delivery::registerStartHandler(std::function<void()> handler) {
  StartQueue& queue = startQueue();
  std::lock_guard lock(queue.mutex);
  queue.handlers.push_back(std::move(handler));
}

void Delivery::startUp() {
  // Switched on before the handlers run, so that they find delivery enabled.
  deliveryOn.store(true, std::memory_order_release);
  StartQueue& queue = startQueue();
  std::unique_lock lock(queue.mutex);
  runQueued(queue, lock);
  // Set only once the queue is empty: until then a finishBuild() called from a start handler runs
  // nothing, and the loop above picks up what was queued.
  queue.started = true;
}

void Delivery::finishBuild() {
  StartQueue& queue = startQueue();
  std::unique_lock lock(queue.mutex);
  if (queue.started) runQueued(queue, lock);
}

void Delivery::reset() {
  deliveryOn.store(false, std::memory_order_release);
  StartQueue& queue = startQueue();
  std::lock_guard lock(queue.mutex);
  queue.handlers.clear();
  queue.started = false;
}

}  // namespace lotrix
