/*
 * Owns the top-level window, decides whether it may close, and divides its client area among the
 * attached controls. The inner window passes close events to closing(), whose answer accepts or
 * refuses them, and resize events to applyLayout(). Attaching a control lays everything out at
 * once, so the order of the alignLeft() calls fixes the order from left to right.
 */
#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QResizeEvent>
#include <algorithm>

#include "colors.h"
#include "core/delivery.h"
#include "icons.h"
#include "text.h"
#include "window_frame.h"

namespace lotrix {

class THIMainForm::Window final : public QWidget {
 public:
  explicit Window(THIMainForm* owner) : owner_(owner) {}
  // From here on a close is accepted without asking and a resize lays nothing out, so the window
  // can go down after its owner has begun to.
  void detach() noexcept { owner_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (!owner_ || owner_->closing()) {
      event->accept();
    } else {
      event->ignore();
    }
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (owner_) owner_->applyLayout();
  }

 private:
  THIMainForm* owner_;
};

THIMainForm::THIMainForm(const MainFormSettings& settings)
    : window_(std::make_unique<Window>(this)) {
  window_->setWindowTitle(toQString(settings.caption));
  window_->setFont(makeFont(settings.font));

  QPalette palette = window_->palette();
  palette.setColor(QPalette::Window, toQColor(settings.background, palette));
  // The font colour of the enabled window: a disabled control inside keeps
  // the style's disabled-text colour.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, toQColor(settings.fontColor, palette));
  }
  window_->setPalette(palette);
  window_->setAutoFillBackground(true);

  if (!settings.icon.empty()) {
    const QIcon icon = loadIconGroup(settings.icon);
    window_->setWindowIcon(icon);
    QApplication::setWindowIcon(icon);  // the application's own icon too
  }

  // move() on a top-level widget places its frame; resize() sets its client.
  window_->move(settings.bounds.left, settings.bounds.top);
  window_->resize(clientSizeOf(settings.bounds.width, settings.bounds.height));

  Delivery::registerStartHandler([this, alive = std::weak_ptr<int>(alive_)] {
    if (!alive.expired()) start();
  });
}

THIMainForm::~THIMainForm() {
  // Teardown is no close: nothing fires while the window goes away.
  window_->detach();
}

QWidget* THIMainForm::widget() const noexcept { return window_.get(); }

void THIMainForm::start() {
  if (started_) return;
  // Set before the event fires, so a handler that leads back here does not fire onStart a second
  // time.
  started_ = true;
  onStart.fire();
  window_->show();
}

bool THIMainForm::closing() {
  const bool byUser = !programClose_;
  // The flag counts for one close event. It is cleared before the query and onClose run, so a
  // further close event they cause is taken as the user's, unless it comes through close() again.
  programClose_ = false;
  if (byUser) {
    TData none;
    if (readInt(dataClose, none, 0) != 0) return false;
  }
  // Child forms would be asked to close here; this window has none.
  onClose.fire();
  return true;
}

void THIMainForm::userClose() { window_->close(); }

void THIMainForm::close() {
  programClose_ = true;
  window_->close();
  // A close that brings no close event leaves the flag set; without this line the user's next
  // close would skip the query.
  programClose_ = false;
}

void THIMainForm::alignLeft(QWidget* child) {
  if (!child) return;
  leftAligned_.emplace_back(child);
  applyLayout();
}

void THIMainForm::alignClient(QWidget* child) {
  // A later call replaces the earlier control, which keeps its last geometry; null leaves the
  // place empty.
  clientAligned_ = child;
  applyLayout();
}

void THIMainForm::alignBottom(QWidget* child) {
  // The first control keeps the bottom edge for as long as it exists; further ones are ignored.
  if (!child || bottomAligned_) return;
  bottomAligned_ = child;
  const int height = child->height();
  QWidget* window = window_.get();
  // With a window 410 high, a minimum of 400 and a child of 30, the new minimum of 430 stretches
  // the window to 430. Adding the height after that would give 460 instead of 440.
  const int grown = window->height() + height;  // before a new minimum resizes it
  window->setMinimumHeight(window->minimumHeight() + height);
  if (window->maximumHeight() < QWIDGETSIZE_MAX) window->setMaximumHeight(window->maximumHeight() + height);
  window->resize(window->width(), grown);
  applyLayout();
}

void THIMainForm::applyLayout() {
  QSize client = window_->size();
  // isVisibleTo() ignores that the window itself may still be hidden, so the layout works before
  // start() too. A control hidden on its own takes no space.
  if (bottomAligned_ && bottomAligned_->isVisibleTo(window_.get())) {
    const int height = bottomAligned_->height();
    client.setHeight(std::max(0, client.height() - height));
    bottomAligned_->setGeometry(0, client.height(), client.width(), height);
  }
  int left = 0;
  // In a client area 900 wide, children of 200 and 100 go to 0 and 200, and the client control
  // gets 600 from 300 on. Deleted children stay in the list as null and are skipped.
  for (const QPointer<QWidget>& child : leftAligned_) {
    if (!child || !child->isVisibleTo(window_.get())) continue;
    const int width = child->width();
    child->setGeometry(left, 0, width, client.height());
    left += width;
  }
  if (clientAligned_ && clientAligned_->isVisibleTo(window_.get())) {
    clientAligned_->setGeometry(left, 0, std::max(0, client.width() - left), client.height());
  }
}

}  // namespace lotrix
