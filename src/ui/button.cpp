#include "button.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

#include "colors.h"
#include "control_look.h"
#include "gui_thread.h"
#include "hint_manager.h"
#include "text.h"

namespace lotrix {

namespace {

// Enter or Return on the focused button press it, as Windows does for the
// button that has the focus. Qt leaves them to a default button, and this
// button is never one.
class EnterPresses final : public QObject {
 public:
  explicit EnterPresses(QPushButton* button) : QObject(button), button_(button) {
    button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    if (!key->isAutoRepeat()) button_->click();
    return true;
  }

 private:
  QPushButton* const button_;
};

}  // namespace

THIButton::THIButton(QWidget* parent, const ButtonSettings& settings)
    : button_(new QPushButton(parent)), data_(settings.data) {
  button_->setText(toQString(settings.caption));
  button_->setAutoDefault(false);
  button_->setDefault(false);
  setControlFont(button_, settings.font);
  QPalette palette = button_->palette();
  const QColor text = toQColor(settings.fontColor, palette);
  palette.setColor(QPalette::Active, QPalette::ButtonText, text);
  palette.setColor(QPalette::Inactive, QPalette::ButtonText, text);
  button_->setPalette(palette);
  button_->setEnabled(settings.enabled);
  // The style's face covers every pixel of the button, in every state: what
  // lies under it (the process lamp under STOP) is not painted for a change
  // of the button, nor the button for a change of what lies under it.
  button_->setAttribute(Qt::WA_OpaquePaintEvent);
  placeControl(button_, settings.bounds);
  if (!settings.hint.empty()) THIHintManager::setHint(button_, settings.hint);
  QObject::connect(button_.data(), &QPushButton::clicked, button_.data(), [this] { clicked(); });
  new EnterPresses(button_);
  if (settings.windowKey != 0) {
    auto* shortcut = new QShortcut(QKeySequence(settings.windowKey), button_, nullptr, nullptr, Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QPushButton* button = button_.data();
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
      if (button->isEnabled()) button->click();
    });
  }
  button_->show();
}

THIButton::~THIButton() { delete button_.data(); }

QPushButton* THIButton::widget() const noexcept { return button_.data(); }

void THIButton::setCaption(TData& data) {
  QPushButton* button = button_.data();
  runOnGui(button, GuiState::text, [button, text = toQString(data.toStr())] {
    if (button->text() != text) button->setText(text);
  });
}

void THIButton::setEnabled(TData& data) {
  QPushButton* button = button_.data();
  runOnGui(button, GuiState::enabled, [button, enable = enablesControl(data)] {
    button->setEnabled(enable);  // no change, no repaint, when it already is
  });
}

void THIButton::clicked() {
  TData value = data_;
  onClick.fire(value);
}

}  // namespace lotrix
