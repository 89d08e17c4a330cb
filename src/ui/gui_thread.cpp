#include "gui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <utility>

namespace lotrix {

bool onGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void runOnGui(const QObject* context, std::function<void()> work) {
  if (!context || !work) return;
  if (QThread::currentThread() == context->thread()) {
    work();
    return;
  }
  // Posted events to one thread are delivered in the order they were posted,
  // which keeps the order of the calls made by one thread.
  QMetaObject::invokeMethod(const_cast<QObject*>(context), std::move(work), Qt::QueuedConnection);
}

void runOnGui(std::function<void()> work) {
  runOnGui(QCoreApplication::instance(), std::move(work));
}

}  // namespace lotrix
