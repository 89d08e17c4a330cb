#pragma once
// Helpers of the widget element tests: a shown top-level window to place the
// controls in, paint counting and pixel reading; and the event loop run until
// a condition holds (support/event_loop.h).

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <memory>

#include "core/delivery.h"
#include "support/event_loop.h"

namespace lotrix::testing {

// Counts the events of one type a widget receives.
class EventCounter : public QObject {
 public:
  EventCounter(QWidget* widget, QEvent::Type type) : type_(type) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) ++count;
    return false;
  }

 private:
  const QEvent::Type type_;
};

// Counts the paint events a widget receives.
class PaintCounter : public EventCounter {
 public:
  explicit PaintCounter(QWidget* widget) : EventCounter(widget, QEvent::Paint) {}
};

// The colour of one pixel of what `widget` paints.
inline QColor pixelOf(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
inline QImage imageOf(QWidget* widget) { return widget->grab().toImage(); }
// The face colour of buttons and dialogs in the program's style.
inline QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

// Delivery on, a top-level window to hold the controls.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Delivery::reset();
    Delivery::startUp();
    host = std::make_unique<QWidget>();
    host->resize(640, 480);
  }
  void TearDown() override {
    host.reset();
    Delivery::reset();
  }
  // Shows the window and waits until it has been painted once.
  void showHost() {
    PaintCounter painted(host.get());
    host->show();
    ASSERT_TRUE(processEventsUntil([&] { return painted.count > 0; }));
  }

  std::unique_ptr<QWidget> host;
};

}  // namespace lotrix::testing
