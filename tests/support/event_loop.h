#pragma once
// Waiting on the GUI thread: its event loop runs while the test waits.

#include <QCoreApplication>
#include <chrono>

namespace lotrix::testing {

// Runs the GUI thread's event loop until `done` or a generous time limit.
template <class Predicate>
bool processEventsUntil(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace lotrix::testing
