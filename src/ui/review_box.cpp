/*
 * Shows tabbed lines of text as a grid of labels in a dialog, and hides the dialog when the text
 * is empty. showInput() hands the text to the GUI thread, where fill() rebuilds the whole grid
 * before the dialog appears.
 */
#include "review_box.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>

#include "gui_thread.h"

namespace lotrix {
namespace {

// Compared exactly with a row's fourth cell, so it must match the sender's wording.
const QString kOutOfWindow = QStringLiteral("вне окна");

}  // namespace

ReviewBox::ReviewBox(QWidget* window) : box_(new QDialog(window)) {
  QDialog* box = box_.data();
  box->setWindowTitle(QStringLiteral("Итоги процесса"));
  box->setModal(false);
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_QuitOnClose, false);
  // fill() casts the box's layout to QGridLayout without a check, so no other kind may be set.
  new QGridLayout(box);
}

ReviewBox::~ReviewBox() { delete box_.data(); }

QDialog* ReviewBox::box() const noexcept { return box_.data(); }

void ReviewBox::showInput(TData& data) {
  QDialog* box = box_.data();
  runOnGui(box, GuiState::text, [this, box, text = QString::fromStdString(data.toStr())] {
    if (text.isEmpty()) {
      box->hide();
      return;
    }
    fill(text);
    if (!box->isVisible()) box->show();
  });
}

void ReviewBox::fill(const QString& text) {
  QDialog* box = box_.data();
  auto* grid = static_cast<QGridLayout*>(box->layout());
  // takeAt() hands over the item but not its label, so both are deleted.
  while (QLayoutItem* item = grid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const QStringList lines = text.split(QLatin1Char('\n'));
  int row = 0;
  bool anyOut = false;
  // Stops before the last line: "a\nb\nc" puts a and b in rows 0 and 1, and c below as the verdict
  // in row 2. A text without a line break is a verdict alone.
  for (qsizetype i = 0; i + 1 < lines.size(); ++i, ++row) {
    const QStringList cells = lines[i].split(QLatin1Char('\t'));
    const bool out = cells.size() > 3 && cells[3] == kOutOfWindow;
    anyOut |= out;
    for (qsizetype column = 0; column < cells.size(); ++column) {
      auto* cell = new QLabel(cells[column], box);
      if (out) cell->setStyleSheet(QStringLiteral("color: red"));
      grid->addWidget(cell, row, static_cast<int>(column));
    }
  }
  auto* verdict = new QLabel(lines.back(), box);
  QFont bold = verdict->font();
  bold.setBold(true);
  verdict->setFont(bold);
  if (anyOut) verdict->setStyleSheet(QStringLiteral("color: red"));
  grid->addWidget(verdict, row, 0, 1, 4);
  box->adjustSize();
}

}  // namespace lotrix
