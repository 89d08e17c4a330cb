#include "gui_thread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/hand_over_batch.h"

// ThreadSanitizer builds: Qt is not instrumented, so TSan cannot see that a
// posted event orders what the poster did before the post with what the
// receiving thread does when it runs. The hand-over says so itself.
#if defined(__SANITIZE_THREAD__)
#define LOTRIX_TSAN_HAND_OVER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LOTRIX_TSAN_HAND_OVER 1
#endif
#endif
#ifdef LOTRIX_TSAN_HAND_OVER
#include <sanitizer/tsan_interface.h>
#endif

namespace lotrix {
namespace {

// Everything this thread did so far happens before what follows the
// acquire of `event` on the thread that runs it.
void releaseBeforePosting([[maybe_unused]] QEvent* event) {
#ifdef LOTRIX_TSAN_HAND_OVER
  __tsan_release(event);
#endif
}

void acquireWhenRun([[maybe_unused]] QEvent* event) {
#ifdef LOTRIX_TSAN_HAND_OVER
  __tsan_acquire(event);
#endif
}

void runQueue();

// The posted event that runs the queue on the GUI thread.
class RunQueueEvent final : public QEvent {
 public:
  RunQueueEvent() : QEvent(type()) {}
  static QEvent::Type type() {
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
  }
};

// Lives on the GUI thread and receives RunQueueEvent.
class QueueRunner final : public QObject {
 public:
  bool event(QEvent* event) override {
    acquireWhenRun(event);  // before this thread touches anything of the poster's
    if (event->type() != RunQueueEvent::type()) return QObject::event(event);
    runQueue();
    return true;
  }
};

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
  // The application the run of the queue is posted for; null while none is.
  QCoreApplication* postedTo = nullptr;
  QueueRunner* runner = nullptr;  // on the application's thread; never destroyed
  std::atomic<std::uint64_t> runs{0};
};

// Never destroyed: threads may hand over until the process ends.
Queue& queue() {
  static Queue* const q = new Queue;
  return *q;
}

// This thread's open batch, made when the batch gets its first call and
// gone when it closes. A pointer, so that a thread leaves no thread_local
// object to destroy when it ends: mingw-w64's runtime may release a thread's
// thread_local storage before it runs their destructors, which then read
// freed memory.
thread_local std::vector<Call>* batch = nullptr;

void runQueue() {
  std::vector<Call> calls;
  {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    calls.swap(q.calls);
    q.postedTo = nullptr;
    ++q.runs;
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
  QueueRunner* post = nullptr;
  {
    std::lock_guard lock(q.mutex);
    for (Call& call : calls) enqueue(q.calls, std::move(call));
    if (q.postedTo != app) {
      q.postedTo = app;
      if (!q.runner) {
        q.runner = new QueueRunner;
        q.runner->moveToThread(app->thread());
      }
      post = q.runner;
    }
  }
  calls.clear();
  // Posted outside the lock: the GUI thread takes it to run the queue.
  if (post) {
    auto* event = new RunQueueEvent;
    releaseBeforePosting(event);
    QCoreApplication::postEvent(post, event);
  }
}

void sendBatch() {
  const std::unique_ptr<std::vector<Call>> calls(std::exchange(batch, nullptr));
  if (calls) send(*calls);
}

[[maybe_unused]] const bool batchHandlerSet = (HandOverBatch::setCloseHandler(&sendBatch), true);

enum class OnGuiThread { runAtOnce, queue };

void handOver(const QObject* context, int state, std::function<void()> work,
              OnGuiThread here = OnGuiThread::runAtOnce) {
  if (!context || !work) return;
  if (here == OnGuiThread::runAtOnce && QThread::currentThread() == context->thread()) {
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
    if (!batch) batch = new std::vector<Call>;
    enqueue(*batch, std::move(call));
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

void postToGui(const QObject* context, std::function<void()> work) {
  handOver(context, kNoState, std::move(work), OnGuiThread::queue);
}

std::uint64_t guiQueueRuns() { return queue().runs.load(); }

std::size_t pendingGuiCalls() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.calls.size();
}

}  // namespace lotrix
