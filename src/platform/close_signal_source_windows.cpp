// The console's close requests on Windows: Ctrl+C, Ctrl+Break, the console
// window closed, log-off and shut-down. The handler, which the system runs
// on a thread of its own, counts the request and sets an event that next()
// waits for together with a second one that wake() sets.
//
// For Ctrl+C and Ctrl+Break the handler returns at once. For the other three
// the system ends the process as soon as the handler returns, so it waits
// there: the program's own close path then ends the process (within the close
// deadline), as it does for a Ctrl+C.

#include <windows.h>

#include <atomic>
#include <stdexcept>

#include "close_signal_source.h"

namespace lotrix::platform {
namespace {

std::atomic<HANDLE> signalEvent{nullptr};
std::atomic<unsigned> signalsCaught{0};

BOOL WINAPI onConsoleControl(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      break;
    default:
      return FALSE;
  }
  const HANDLE event = signalEvent.load();
  if (event == nullptr) return FALSE;  // not watching: the system's handling
  signalsCaught.fetch_add(1);
  SetEvent(event);
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) Sleep(INFINITE);
  return TRUE;
}

HANDLE newEvent() {
  const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (event == nullptr) throw std::runtime_error("cannot create the close signal event");
  return event;
}

}  // namespace

struct CloseSignalSource::State {
  HANDLE signal = newEvent();
  HANDLE wake = newEvent();
};

CloseSignalSource::CloseSignalSource() : state_(std::make_unique<State>()) {
  signalsCaught.store(0);
  signalEvent.store(state_->signal);
  SetConsoleCtrlHandler(&onConsoleControl, TRUE);
}

CloseSignalSource::~CloseSignalSource() {
  SetConsoleCtrlHandler(&onConsoleControl, FALSE);
  signalEvent.store(nullptr);
  CloseHandle(state_->signal);
  CloseHandle(state_->wake);
}

unsigned CloseSignalSource::next() {
  const HANDLE events[2] = {state_->signal, state_->wake};
  WaitForMultipleObjects(2, events, FALSE, INFINITE);
  return signalsCaught.load();
}

void CloseSignalSource::wake() { SetEvent(state_->wake); }

}  // namespace lotrix::platform
