#pragma once
// ReviewBox: the non-modal box "Итоги процесса" that lists a finished run's
// figures, each with its limits and whether it is in the window, and the
// verdict (--paste). Esc closes it, and so does the next run's start.
//
//   doShow  the box's lines (UTF-8), "\n" between them: each but the last
//           a figure, its caption, value, limits and verdict with "\t"
//           between them (a row whose verdict is "вне окна" in red); the
//           last the verdict. Empty: the box closes.
//
// The input may be called on any thread and never waits; the box work is
// handed to the GUI thread, calls from one thread keep their order. The box
// never keeps the program running.

#include <QPointer>
#include <QString>

#include "core/points.h"

class QDialog;
class QWidget;

namespace lotrix {

class ReviewBox : NonCopyable {
 public:
  // `window`: the main window, over which the box is placed.
  explicit ReviewBox(QWidget* window);
  ~ReviewBox();

  Input doShow = input<&ReviewBox::showInput>(this, "doShow");

  // The box, shown or not (GUI thread; tests).
  QDialog* box() const noexcept;

 private:
  void showInput(TData& data);
  void fill(const QString& text);  // GUI thread

  QPointer<QDialog> box_;
};

}  // namespace lotrix
