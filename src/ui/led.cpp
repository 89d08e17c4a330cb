#include "led.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "control_look.h"
#include "gui_thread.h"

namespace lotrix {
namespace {

class Lamp final : public QWidget {
 public:
  Lamp(QWidget* parent, const LedSettings& settings) : QWidget(parent), shape_(settings.shape) {
    onColor_ = toQColor(settings.onColor, palette());
    offColor_ = toQColor(settings.offColor, palette());
    highlight_ = toQColor(settings.highlightColor, palette());
  }

  // GUI thread: shows the lamp on or off; repaints only on a change.
  void showLit(bool on) {
    if (on == shown_) return;
    shown_ = on;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const bool on = shown_;
    const QRect r = rect();
    painter.fillRect(r, on ? onColor_ : offColor_);
    if (shape_ == LedShape::rectangle) return;
    // The bevel: grey along the left and top, white along the right and bottom.
    const QColor grey(128, 128, 128);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), grey);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), grey);
    painter.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), Qt::white);
    painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), Qt::white);
    if (on) {
      // The glint: a small square a little in from the top-left corner.
      const int size = std::max(2, std::min(r.width(), r.height()) / 5);
      const int inset = std::max(2, std::min(r.width(), r.height()) / 6);
      painter.fillRect(QRect(r.left() + inset, r.top() + inset, size, size), highlight_);
    }
  }

 private:
  bool shown_ = false;
  const LedShape shape_;
  QColor onColor_;
  QColor offColor_;
  QColor highlight_;
};

}  // namespace

THILED::THILED(QWidget* parent, const LedSettings& settings)
    : lamp_(new Lamp(parent, settings)) {
  setControlColors(lamp_, 0, QPalette::WindowText, settings.background, QPalette::Window);
  // The lamp paints every pixel itself.
  lamp_->setAttribute(Qt::WA_OpaquePaintEvent);
  placeControl(lamp_, settings.bounds);
  lamp_->show();
}

THILED::~THILED() { delete lamp_.data(); }

QWidget* THILED::widget() const noexcept { return lamp_.data(); }

void THILED::turnOn(TData&) {
  if (!on_.exchange(true)) follow();
}

void THILED::turnOff(TData&) {
  if (on_.exchange(false)) follow();
}

void THILED::toggle(TData&) {
  bool was = on_.load();
  while (!on_.compare_exchange_weak(was, !was)) {
  }
  follow();
}

// The widget shows the state as it is when the GUI thread comes to it, so
// changes from several threads end where the state ends. The lamp goes with
// this element: a call that finds it gone is dropped.
void THILED::follow() {
  QWidget* lamp = lamp_.data();
  runOnGui(lamp, GuiState::lit, [this, lamp] { static_cast<Lamp*>(lamp)->showLit(on_.load()); });
}

}  // namespace lotrix
