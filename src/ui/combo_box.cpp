#include "combo_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <utility>

#include "gui_thread.h"
#include "hint_manager.h"
#include "text.h"

namespace lotrix {
namespace {

// A combo box whose list is filled just before it opens.
class RefreshingComboBox final : public QComboBox {
 public:
  RefreshingComboBox(QWidget* parent, std::function<void()> beforeOpening)
      : QComboBox(parent), beforeOpening_(std::move(beforeOpening)) {}

  void showPopup() override {
    beforeOpening_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> beforeOpening_;
};

// The value of each entry, beside its label.
constexpr int kValueRole = Qt::UserRole;

}  // namespace

THIComboBox::THIComboBox(QWidget* parent, const ComboBoxSettings& settings)
    : items_(settings.items),
      placeholder_(toQString(settings.placeholder)),
      combo_(new RefreshingComboBox(parent, [this] { refreshList(); })) {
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
  // A chosen entry puts its value, not its label, in the edit part.
  QObject::connect(combo, &QComboBox::activated, combo, [combo](int index) {
    combo->lineEdit()->setText(combo->itemData(index, kValueRole).toString());
  });
  if (items_) refreshList();
  if (!settings.hint.empty()) THIHintManager::setHint(combo, settings.hint);
  combo->show();
}

THIComboBox::~THIComboBox() { delete combo_.data(); }

QComboBox* THIComboBox::widget() const noexcept { return combo_.data(); }

void THIComboBox::refreshList() {
  QComboBox* combo = combo_.data();
  if (!items_ || !combo) return;
  const std::vector<ComboBoxItem> items = items_();
  // Changing the list must leave the edit part as the user left it.
  const QString text = combo->currentText();
  const QSignalBlocker quiet(combo);
  combo->clear();
  for (const ComboBoxItem& item : items) {
    combo->addItem(QString::fromStdString(item.label), toQString(item.value));
  }
  combo->setCurrentIndex(-1);
  combo->setEditText(text);
  combo->lineEdit()->setPlaceholderText(items.empty() ? placeholder_ : QString());
}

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
