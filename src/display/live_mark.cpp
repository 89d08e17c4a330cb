#include "display/live_mark.h"

#include "ui/gui_thread.h"

namespace lotrix {

void LiveMark::open(TData&) {
  if (generation_.load() % 2 == 0) generation_.fetch_add(1);
}

void LiveMark::shut(TData&) {
  if (generation_.load() % 2 == 1) generation_.fetch_add(1);
  onStale.fire();
}

void LiveMark::record(TData&) {
  const std::uint32_t generation = generation_.load();
  if (generation % 2 == 0 || announced_.load() == generation) return;
  if (announced_.exchange(generation) == generation) return;
  runOnGui(&context_, [this, generation] {
    if (generation_.load() == generation) onLive.fire();
  });
}

}  // namespace lotrix
