#include "combo_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <utility>

#include "gui_thread.h"
#include "hint_manager.h"
#include "text.h"

namespace lotrix {

THIComboBox::THIComboBox(QWidget* parent, const ComboBoxSettings& settings)
    : combo_(new QComboBox(parent)) {
  QComboBox* combo = combo_.data();
  combo->setEditable(true);
  // Enter in the edit part must not add the text to the list.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMaxVisibleItems(settings.maxVisibleRows);
  combo->setDuplicatesEnabled(true);
  combo->setCompleter(nullptr);
  setControlFont(combo, settings.font);
  setControlColors(combo, settings.fontColor, QPalette::Text, settings.background,
                   QPalette::Base);
  placeControl(combo, settings.bounds);
  combo->setEditText(toQString(settings.text));
  text_ = std::string(settings.text);
  combo->setEnabled(settings.enabled);
  QObject::connect(combo, &QComboBox::editTextChanged, combo,
                   [this](const QString& text) { keep(toCp1251(text)); });
  if (!settings.hint.empty()) THIHintManager::setHint(combo, settings.hint);
  combo->show();
}

THIComboBox::~THIComboBox() { delete combo_.data(); }

QComboBox* THIComboBox::widget() const noexcept { return combo_.data(); }

std::string THIComboBox::text() const {
  std::lock_guard lock(mutex_);
  return text_;
}

void THIComboBox::keep(std::string text) {
  std::lock_guard lock(mutex_);
  text_ = std::move(text);
}

void THIComboBox::setTextInput(TData& data) {
  QComboBox* combo = combo_.data();
  runOnGui(combo, GuiState::text, [combo, text = toQString(data.toStr())] {
    // setText puts the caret at the end and clears the selection.
    combo->lineEdit()->setText(text);
  });
}

void THIComboBox::setEnabledInput(TData& data) {
  QComboBox* combo = combo_.data();
  runOnGui(combo, GuiState::enabled, [combo, enable = enablesControl(data)] {
    if (!enable) combo->hidePopup();
    combo->setEnabled(enable);
  });
}

void THIComboBox::textAnswer(TData& out) { out = TData(text()); }

}  // namespace lotrix
