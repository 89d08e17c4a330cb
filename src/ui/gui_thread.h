#pragma once
// Hand-over to the GUI thread. Values reach the widget elements on the worker
// and timer threads; widgets may only be touched on the GUI thread, so those
// elements pass their widget work through here.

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

// True on the thread of the application object.
bool onGuiThread();

}  // namespace lotrix
