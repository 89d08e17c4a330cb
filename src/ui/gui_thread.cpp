#include "gui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "core/hand_over_batch.h"

namespace lotrix {
namespace {

constexpr int kNoState = -1;

struct Call {
  const QObject* key;  // the context, only compared
  int state;           // a GuiState, or kNoState
  QPointer<QObject> context;
  std::function<void()> work;
};

// Appends `call`; a waiting call for the same state of the same context,
// queued after the last call without a state, is dropped for it.
void enqueue(std::vector<Call>& queue, Call&& call) {
  if (call.state != kNoState) {
    for (auto it = queue.rbegin(); it != queue.rend() && it->state != kNoState; ++it) {
      if (it->key == call.key && it->state == call.state) {
        queue.erase(std::next(it).base());
        break;
      }
    }
  }
  queue.push_back(std::move(call));
}

struct Queue {
  std::mutex mutex;
  std::vector<Call> calls;
  // The application the run of the queue is posted to; null while none is.
  QCoreApplication* postedTo = nullptr;
};

// Never destroyed: threads may hand over until the process ends.
Queue& queue() {
  static Queue* const q = new Queue;
  return *q;
}

// This thread's open batch.
thread_local std::vector<Call> batch;

void runQueue() {
  std::vector<Call> calls;
  {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    calls.swap(q.calls);
    q.postedTo = nullptr;
  }
  for (Call& call : calls) {
    if (call.context) call.work();
  }
}

void send(std::vector<Call>& calls) {
  if (calls.empty()) return;
  QCoreApplication* const app = QCoreApplication::instance();
  if (!app) {
    calls.clear();
    return;
  }
  Queue& q = queue();
  bool post = false;
  {
    std::lock_guard lock(q.mutex);
    for (Call& call : calls) enqueue(q.calls, std::move(call));
    if (q.postedTo != app) {
      q.postedTo = app;
      post = true;
    }
  }
  calls.clear();
  // Posted outside the lock: the GUI thread takes it to run the queue.
  if (post) QMetaObject::invokeMethod(app, &runQueue, Qt::QueuedConnection);
}

void sendBatch() { send(batch); }

[[maybe_unused]] const bool batchHandlerSet = (HandOverBatch::setCloseHandler(&sendBatch), true);

void handOver(const QObject* context, int state, std::function<void()> work) {
  if (!context || !work) return;
  if (QThread::currentThread() == context->thread()) {
    work();
    return;
  }
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || context->thread() != app->thread()) {
    // Not the GUI thread's object: its own thread's event loop runs it.
    QMetaObject::invokeMethod(const_cast<QObject*>(context), std::move(work), Qt::QueuedConnection);
    return;
  }
  Call call{context, state, const_cast<QObject*>(context), std::move(work)};
  if (HandOverBatch::isOpen()) {
    enqueue(batch, std::move(call));
    return;
  }
  std::vector<Call> one;
  one.push_back(std::move(call));
  send(one);
}

}  // namespace

bool onGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void runOnGui(const QObject* context, std::function<void()> work) {
  handOver(context, kNoState, std::move(work));
}

void runOnGui(const QObject* context, GuiState state, std::function<void()> work) {
  handOver(context, static_cast<int>(state), std::move(work));
}

void runOnGui(std::function<void()> work) {
  runOnGui(QCoreApplication::instance(), std::move(work));
}

std::size_t pendingGuiCalls() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.calls.size();
}

}  // namespace lotrix
