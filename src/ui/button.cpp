#include "button.h"

#include <QPushButton>

#include "colors.h"
#include "control_look.h"
#include "gui_thread.h"
#include "hint_manager.h"
#include "text.h"

namespace lotrix {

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
  placeControl(button_, settings.bounds);
  if (!settings.hint.empty()) THIHintManager::setHint(button_, settings.hint);
  QObject::connect(button_.data(), &QPushButton::clicked, button_.data(), [this] { clicked(); });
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
