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
  Lamp(QWidget* parent, const std::atomic<bool>& on, const LedSettings& settings)
      : QWidget(parent), on_(on), shape_(settings.shape) {
    onColor_ = toQColor(settings.onColor, palette());
    offColor_ = toQColor(settings.offColor, palette());
    highlight_ = toQColor(settings.highlightColor, palette());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const bool on = on_.load();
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
  const std::atomic<bool>& on_;
  const LedShape shape_;
  QColor onColor_;
  QColor offColor_;
  QColor highlight_;
};

}  // namespace

THILED::THILED(QWidget* parent, const LedSettings& settings)
    : lamp_(new Lamp(parent, on_, settings)) {
  setControlColors(lamp_, 0, QPalette::WindowText, settings.background, QPalette::Window);
  // The lamp paints every pixel itself.
  lamp_->setAttribute(Qt::WA_OpaquePaintEvent);
  placeControl(lamp_, settings.left, settings.top, settings.width, settings.height);
  lamp_->show();
}

THILED::~THILED() { delete lamp_.data(); }

QWidget* THILED::widget() const noexcept { return lamp_.data(); }

void THILED::turnOn(TData&) {
  if (!on_.exchange(true)) repaint();
}

void THILED::turnOff(TData&) {
  if (on_.exchange(false)) repaint();
}

void THILED::toggle(TData&) {
  bool was = on_.load();
  while (!on_.compare_exchange_weak(was, !was)) {
  }
  repaint();
}

void THILED::repaint() {
  QWidget* lamp = lamp_.data();
  runOnGui(lamp, [lamp] { lamp->update(); });
}

}  // namespace lotrix
