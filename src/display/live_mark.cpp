/*
 * Turns the arrival and the absence of records into live, stale and silence events. Records are
 * handed from their own thread to the GUI thread, where each hand-over restarts a single-shot
 * timer; its expiry means silence. The parity of generation_ tells both paths whether a connection
 * is live.
 */
#include "display/live_mark.h"

#include <algorithm>

#include "ui/gui_thread.h"

namespace lotrix {

LiveMark::LiveMark(std::chrono::milliseconds silence) : silence_(silence) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, &context_, [this] { silenceTicked(); });
}

void LiveMark::open(TData&) {
  if (generation_.load() % 2 == 0) generation_.fetch_add(1);
  heardAt_ = Clock::now();
  silentFor_ = 0;
  timer_.start(silence_);
}

void LiveMark::shut(TData&) {
  if (generation_.load() % 2 == 1) generation_.fetch_add(1);
  timer_.stop();
  live_ = false;
  silentFor_ = 0;
  onStale.fire();
}

void LiveMark::record(TData&) {
  const std::uint32_t generation = generation_.load();
  if (generation % 2 == 0 || pending_.load() == generation) return;
  if (pending_.exchange(generation) == generation) return;
  runOnGui(&context_, [this, generation] {
    std::uint32_t expected = generation;
    // Clears only its own mark: a record of a newer connection may already have put its generation
    // here.
    pending_.compare_exchange_strong(expected, 0);  // later records hand over again
    if (generation_.load() == generation) heard();
  });
}

void LiveMark::heard() {
  heardAt_ = Clock::now();
  timer_.start(silence_);
  if (!live_) {
    live_ = true;
    onLive.fire();
  }
  if (silentFor_ != 0) {
    silentFor_ = 0;
    onSilence.fire(TData(std::int32_t{0}));
  }
}

void LiveMark::silenceTicked() {
  if (generation_.load() % 2 == 0) return;
  using std::chrono::seconds;
  const auto quiet = Clock::now() - heardAt_;
  // Told in whole seconds, at least one: a short silence of a test still
  // reads as one.
  const auto told = std::max(seconds(1), std::chrono::round<seconds>(quiet));
  if (silentFor_ == 0) {
    live_ = false;
    onStale.fire();
  }
  silentFor_ = static_cast<std::int32_t>(told.count());
  onSilence.fire(TData(silentFor_));
  // Aims at a whole second after heardAt_, not one second from now, so timer delays do not add up:
  // 3 told at 3.02 s gives a wait of 980 ms.
  const auto next = heardAt_ + told + seconds(1) - Clock::now();
  timer_.start(std::max(std::chrono::milliseconds(1), std::chrono::ceil<std::chrono::milliseconds>(next)));
}

}  // namespace lotrix
