#pragma once
// StatusLine: one line under the window's designed client area that says
// what the connection and the run log are doing, so that what a closed
// warning box told is still there to read. Its height is added to the
// window's (THIMainForm::alignBottom); the designed controls keep their
// place and size.
//
//   doConnection  the connection's state ("Нет связи", "Подключено: COM3"),
//                 UTF-8, on the left.
//   doLog         the run log's state ("Журнал: lotrix-….csv"), UTF-8, on
//                 the right; empty without a run log.
//   doLogFailure  why the run log cannot write, UTF-8: shown in red in the
//                 log's place until an empty text clears it, when the log's
//                 state shows again. While shown it takes the room its
//                 words need, up to three quarters of the line.
//   doReview      the last run's verdict (--paste), UTF-8, in the middle;
//                 empty: none, and the part is not shown.
//   doReviewFailure  a run out of its window, or the peak warning, UTF-8: in
//                 red in the review's place until an empty text clears it.
//   doAlert       what the program did by itself ("СТОП отправлен: …"),
//                 UTF-8: shown in red before the log's part until an empty
//                 text clears it.
//
// The inputs may be called on any thread; the change is handed to the GUI
// thread, calls from one thread keep their order, and a change the GUI
// thread has not made yet gives way to a newer one of the same part.
//
//   StatusLine status(mainForm.widget(), "Нет связи");
//   mainForm.alignBottom(status.widget());

#include <QPointer>
#include <QString>
#include <string_view>

#include "core/points.h"

class QLabel;
class QWidget;

namespace lotrix {

class StatusLine : NonCopyable {
 public:
  static constexpr int kHeight = 20;

  // `connection`: the connection's state until the first doConnection.
  StatusLine(QWidget* window, std::string_view connection);
  ~StatusLine();

  Input doConnection = input<&StatusLine::connectionInput>(this, "doConnection");
  Input doLog = input<&StatusLine::logInput>(this, "doLog");
  Input doLogFailure = input<&StatusLine::logFailureInput>(this, "doLogFailure");
  Input doReview = input<&StatusLine::reviewInput>(this, "doReview");
  Input doReviewFailure = input<&StatusLine::reviewFailureInput>(this, "doReviewFailure");
  Input doAlert = input<&StatusLine::alertInput>(this, "doAlert");

  // The strip; the texts shown (GUI thread; tests).
  QWidget* widget() const noexcept;
  QString connectionText() const;
  QString logText() const;
  bool logFailing() const;
  QString reviewText() const;
  bool reviewFailing() const;
  QString alertText() const;

 private:
  void connectionInput(TData& data);
  void logInput(TData& data);
  void logFailureInput(TData& data);
  void reviewInput(TData& data);
  void reviewFailureInput(TData& data);
  void alertInput(TData& data);
  // GUI thread: a part shows its failure in red, else its state; hidden
  // when both are empty.
  void show(QLabel* part, const QString& state, const QString& failure);
  void share();  // GUI thread: the parts' widths

  QPointer<QWidget> strip_;
  QLabel* connection_ = nullptr;  // children of strip_
  QLabel* review_ = nullptr;
  QLabel* log_ = nullptr;
  QLabel* alert_ = nullptr;
  QString logState_;    // GUI thread
  QString logFailure_;  // GUI thread
  QString reviewState_;    // GUI thread
  QString reviewFailure_;  // GUI thread
};

}  // namespace lotrix
