/*
 * Tells of a failure twice: a stderr line on the calling thread and a message box changed on the
 * GUI thread. The box's text, showing and hiding go through runOnGui without a GuiState, so a
 * report and a later dismissal from one thread take effect in that order. showsUnconnected_ is
 * touched only inside that work and needs no lock.
 */
#include "failure_box.h"

#include <QMessageBox>
#include <QWidget>

#include "core/cp1251.h"
#include "core/stderr_line.h"
#include "gui_thread.h"
#include "text.h"

namespace lotrix {

FailureBox::FailureBox(QWidget* window) : box_(new QMessageBox(window)) {
  QMessageBox* box = box_.data();
  box->setIcon(QMessageBox::Warning);
  box->setWindowTitle(toQString("Lotrix: предупреждение"_cp));
  box->setStandardButtons(QMessageBox::Ok);
  box->setWindowModality(Qt::NonModal);
  box->setModal(false);
  // The box is a window of its own: it must neither end the program when it
  // is closed nor keep it running once the main window has gone.
  box->setAttribute(Qt::WA_QuitOnClose, false);
}

// If the parent window has already deleted the box, the QPointer is null and the delete does
// nothing.
FailureBox::~FailureBox() { delete box_.data(); }

QMessageBox* FailureBox::box() const noexcept { return box_.data(); }

QString FailureBox::boxText(const FailureReport& failure) {
  QString detail = QString::fromStdString(failure.detail);
  if (!detail.isEmpty()) detail[0] = detail[0].toUpper();
  return QString::fromStdString(failure.headline) + QStringLiteral("\n\n") + detail;
}

void FailureBox::reportInput(TData& data) {
  if (auto failure = FailureReport::fromData(data)) report(*failure);
}

void FailureBox::report(const FailureReport& failure) {
  tellStderr(failure.line);
  QMessageBox* box = box_.data();
  // The text is built before the hand-over, since `failure` may be gone when the work runs.
  runOnGui(box, [this, box, text = boxText(failure), unconnected = failure.connection == 0] {
    showsUnconnected_ = unconnected;
    box->setText(text);
    if (!box->isVisible()) box->show();
  });
}

void FailureBox::dismiss() {
  QMessageBox* box = box_.data();
  runOnGui(box, [box] { box->hide(); });
}

void FailureBox::dismissUnconnected(TData&) {
  QMessageBox* box = box_.data();
  runOnGui(box, [this, box] {
    // Tested when the work runs, so a report handed over earlier by the same thread counts.
    if (showsUnconnected_) box->hide();
  });
}

}  // namespace lotrix
