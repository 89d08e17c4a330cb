#pragma once
// FailureBox: the one place through which the program tells the user of a
// failure -- one line on stderr and a non-modal warning box in the window.
//
//   doReport   a FailureReport (core/failure_report.h); its connection part
//              is not looked at here (the sender has decided that the report
//              is live). Writes "lotrix: <line>" (English) to stderr at once,
//              then, on the GUI thread, shows the box with the headline and
//              the detail (Russian, UTF-8 like the line).
//              At most one box exists: while it is shown a newer report
//              replaces its text. A value of another shape does nothing.
//   doDismiss  closes the box if it is shown (a successful connection does
//              this). The value is ignored.
//   doDismissUnconnected  closes the box if the failure it shows belongs to
//              no connection (connection 0: the run log's), which is over
//              (writing works again). The value is ignored.
//
// Both inputs may be called on any thread and never wait; the box work is
// handed to the GUI thread, calls from one thread keep their order. The box
// is non-modal and never keeps the program running: the window stays usable,
// and closing it, SIGINT or SIGTERM end the program as without the box.
//
//   FailureBox failureBox{mainForm.widget()};
//   connect(controlPanel.out(ControlPanel::kFailureOut), failureBox.doReport);
//   connect(serialPort.onOpen, failureBox.doDismiss);

#include <QPointer>
#include <QString>

#include "core/failure_report.h"
#include "core/points.h"

class QMessageBox;
class QWidget;

namespace lotrix {

class FailureBox : NonCopyable {
 public:
  // `window`: the main window, over which the box is placed.
  explicit FailureBox(QWidget* window);
  ~FailureBox();

  Input doReport = input<&FailureBox::reportInput>(this, "doReport");
  Input doDismiss = input<&FailureBox::dismissInput>(this, "doDismiss");
  Input doDismissUnconnected = input<&FailureBox::dismissUnconnected>(this, "doDismissUnconnected");

  // What doReport and doDismiss do, for callers outside the network.
  void report(const FailureReport& failure);
  void dismiss();

  // The box, shown or not (GUI thread; tests).
  QMessageBox* box() const noexcept;
  // "<headline>\n\n<Detail>", the text the box shows for `failure`: the
  // detail begins a sentence of its own.
  static QString boxText(const FailureReport& failure);

 private:
  void reportInput(TData& data);
  void dismissInput(TData&) { dismiss(); }
  void dismissUnconnected(TData&);

  QPointer<QMessageBox> box_;
  bool showsUnconnected_ = false;  // GUI thread: the box's failure is of no connection
};

}  // namespace lotrix
