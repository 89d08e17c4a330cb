/*
 * Shows hints in one shared label driven by two single-shot timers. setHint stores the text as the
 * control's toolTip and installs the service's event filter on the control and its descendants.
 * Mouse events then set target_ and restart wake_; its timeout shows the label and starts pop_,
 * whose timeout hides it. popped_ remembers the control whose hint has had its turn and blocks
 * another showing until the mouse leaves or reaches a different hinted control.
 */
#include "hint_manager.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <memory>

#include "colors.h"
#include "core/cp1251.h"
#include "fonts.h"
#include "text.h"

namespace lotrix {
namespace {

// Where the tooltip stands below the mouse pointer.
constexpr QPoint kOffsetFromPointer(2, 20);

QFont hintFont() { return makeFont({.face = "Tahoma"_cp, .points = 8}); }

QPalette hintPalette() {
  QPalette palette = QApplication::palette();
  const QColor back = toQColor(kColorInfoBackground, palette);
  const QColor text = toQColor(kColorInfoText, palette);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    // The ToolTip roles serve Qt's own tooltips, the Window roles the label of HintService.
    palette.setColor(group, QPalette::ToolTipBase, back);
    palette.setColor(group, QPalette::ToolTipText, text);
    palette.setColor(group, QPalette::Window, back);
    palette.setColor(group, QPalette::WindowText, text);
  }
  return palette;
}

class HintService final : public QObject {
 public:
  HintService() {
    QToolTip::setFont(hintFont());
    QToolTip::setPalette(hintPalette());

    window_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    window_->setTextFormat(Qt::PlainText);
    window_->setWordWrap(false);
    window_->setFrameStyle(QFrame::Box | QFrame::Plain);
    window_->setLineWidth(1);
    window_->setMargin(0);
    window_->setIndent(0);
    window_->setContentsMargins(0, 0, 0, 0);
    window_->setFont(hintFont());
    window_->setPalette(hintPalette());
    window_->setAutoFillBackground(true);
    window_->setAttribute(Qt::WA_ShowWithoutActivating);

    for (QTimer* timer : {&wake_, &pop_}) {
      timer->setSingleShot(true);
      timer->setTimerType(Qt::PreciseTimer);
    }
    wake_.setInterval(THIHintManager::kInitialDelayMs);
    pop_.setInterval(THIHintManager::kAutoPopDelayMs);
    connect(&wake_, &QTimer::timeout, this, [this] { show(); });
    connect(&pop_, &QTimer::timeout, this, [this] { hide(); });
  }

  // Without an application object this returns null. service_ is a QPointer, so it turns null by
  // itself once the post routine has deleted the service.
  static HintService* instance() {
    if (!service_ && QCoreApplication::instance()) {
      service_ = new HintService;
      // The tooltip window must go while the application object still runs.
      qAddPostRoutine([] { delete service_.data(); });
    }
    return service_.data();
  }

  // Never creates the service, so asking for the shown hint does not start it.
  static HintService* existing() { return service_.data(); }

  void watch(QWidget* control) {
    watchOne(control);
    // Covers the descendants that exist now; a child added later is not watched until setHint is
    // called again.
    for (QWidget* child : control->findChildren<QWidget*>()) watchOne(child);
  }

  QWidget* shown() const { return window_->isVisible() ? window_.get() : nullptr; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(object);
    QWidget* control = widget ? hintedControl(widget) : nullptr;
    if (!control) return false;
    switch (event->type()) {
      case QEvent::ToolTip:
        return true;  // this service shows the hints, on its own timing
      case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        // A move with a button held is a drag and does not restart the wait.
        if (move->buttons() == Qt::NoButton) rest(control, move->globalPosition().toPoint());
        break;
      }
      case QEvent::Enter: {
        const auto* enter = static_cast<QEnterEvent*>(event);
        rest(control, enter->globalPosition().toPoint());
        break;
      }
      case QEvent::Leave:
        // Into a widget inside the control is no leaving.
        if (widget == control) leave(control);
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
        // Also cancels a hint that is still waiting: with popped_ set, further moves over the
        // control do not start wake_.
        if (control == target_) {
          wake_.stop();
          hide();
          popped_ = control;
        }
        break;
      case QEvent::Hide:
      case QEvent::Destroy:
        if (widget == control) leave(control);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void watchOne(QWidget* widget) {
    // Without tracking, Qt sends moves only while a button is down, and those are ignored above.
    widget->setMouseTracking(true);
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
  }

  // The widget that carries the hint for `widget`: itself or an ancestor.
  static QWidget* hintedControl(QWidget* widget) {
    // The walk ends at the window, whose own toolTip still counts, so a dialog does not take over
    // a hint from its parent window.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
      if (!w->toolTip().isEmpty()) return w;
      if (w->isWindow()) break;
    }
    return nullptr;
  }

  // The mouse moved (or came) to `globalPos` over `control`: the hint comes
  // once it rests there.
  void rest(QWidget* control, QPoint globalPos) {
    if (control != target_) {
      hide();
      popped_ = nullptr;
    }
    target_ = control;
    pointer_ = globalPos;
    if (window_->isVisible() || popped_ == control) return;
    // Starting a running timer begins the interval anew: moves at 0 ms and 300 ms bring the hint
    // at 800 ms.
    wake_.start();
  }

  void leave(QWidget* control) {
    // A leave from a control that is no longer the target must not cancel the wait of the new one.
    if (control != target_) return;
    wake_.stop();
    hide();
    target_ = nullptr;
    popped_ = nullptr;
  }

  void show() {
    // target_ is null if the control was destroyed while wake_ was running.
    if (!target_ || !target_->isVisible()) return;
    window_->setText(target_->toolTip());
    window_->adjustSize();
    QPoint at = pointer_ + kOffsetFromPointer;
    if (const QScreen* screen = QGuiApplication::screenAt(pointer_)) {
      const QRect area = screen->availableGeometry();
      // QRect::right() is the last pixel inside, hence the + 1: with an area from 0 to 1919 and a
      // label 100 wide, x is at most 1820.
      at.setX(qBound(area.left(), at.x(), area.right() + 1 - window_->width()));
      at.setY(qBound(area.top(), at.y(), area.bottom() + 1 - window_->height()));
    }
    window_->move(at);
    window_->show();
    // Keeps moves after the timed hiding from bringing the hint back.
    popped_ = target_;
    pop_.start();
  }

  void hide() {
    pop_.stop();
    window_->hide();
  }

  static inline QPointer<HintService> service_;

  std::unique_ptr<QLabel> window_;
  QTimer wake_;
  QTimer pop_;
  QPointer<QWidget> target_;  // the control under the mouse
  QPointer<QWidget> popped_;  // shown already since the mouse came
  QPoint pointer_;
};

}  // namespace

THIHintManager::THIHintManager() { HintService::instance(); }

void THIHintManager::setHint(QWidget* control, std::string_view cp1251Text) {
  if (!control) return;
  HintService* service = HintService::instance();
  if (!service) return;
  control->setToolTip(toQString(cp1251Text));
  service->watch(control);
}

QWidget* THIHintManager::shownHint() {
  HintService* service = HintService::existing();
  return service ? service->shown() : nullptr;
}

}  // namespace lotrix
