#pragma once
// Hand-over to the GUI thread. Values reach the widget elements on the worker
// and timer threads; widgets may only be touched on the GUI thread, so those
// elements pass their widget work through here.
//
// Calls from other threads wait in one queue, which one posted event of the
// GUI thread runs in full; a call finding that event already posted joins it,
// so the GUI thread wakes once for many calls. Calls made while a
// HandOverBatch (core/hand_over_batch.h) is open on the calling thread join
// the queue together when the batch closes.
//
// Under ThreadSanitizer the posted event that runs the queue carries a
// release and an acquire, so TSan sees the hand-over that Qt's own
// (uninstrumented) event queue makes.
//
// Threads: any thread may call; the work runs on the GUI thread.

#include <cstddef>
#include <cstdint>
#include <functional>

class QObject;

namespace lotrix {

// Runs `work` on the GUI thread: at once when called there, otherwise queued
// to the GUI thread's event loop. Calls made from one thread run in the order
// in which they were made. Never waits for the GUI thread, so it cannot
// deadlock with a close, a write or teardown. Without an application object
// there is no GUI thread and the call is dropped.
void runOnGui(std::function<void()> work);

// The same, bound to `context`, an object living on the GUI thread (usually
// the widget that `work` changes): a queued call whose context has been
// destroyed in the meantime is discarded instead of run. The caller keeps
// `context` alive while it calls this function.
void runOnGui(const QObject* context, std::function<void()> work);

// The same, but queued also when called on the GUI thread: `work` runs from
// the event loop, after everything the caller's own chain does.
void postToGui(const QObject* context, std::function<void()> work);

// One state of a widget that a hand-over brings up to date.
enum class GuiState : std::uint8_t { text, enabled, lit, repaint };

// The same, for work that sets `state` of `context` to the latest value:
// while it waits, a newer call for the same context and state replaces it,
// and runs where the newer call stands in the order. A call without a state
// is never passed that way: what was queued before it runs before it. So a
// stalled GUI thread (a stuck X server) has at most one call per widget state
// waiting, however long the stall, and what it shows when it wakes is what it
// would have shown after running every call.
void runOnGui(const QObject* context, GuiState state, std::function<void()> work);

// True on the thread of the application object.
bool onGuiThread();

// The calls from other threads waiting for the GUI thread now, batches not
// yet closed left out. For diagnostics and tests.
std::size_t pendingGuiCalls();

// How often the GUI thread has run the waiting calls so far (once per
// posted event). For diagnostics and tests.
std::uint64_t guiQueueRuns();

}  // namespace lotrix
