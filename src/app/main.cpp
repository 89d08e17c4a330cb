// Process entry: the "/ih" information box, or the monitor window with its
// element network until the window is closed (by the user, SIGINT or
// SIGTERM). The exit code is 0 on both paths.

#include <QApplication>
#include <QMessageBox>
#include <string>
#include <vector>

#include "app/close_signals.h"
#include "app/info_switch.h"
#include "app/main_form.h"
#include "core/cp1251.h"
#include "core/delivery.h"
#include "ui/style.h"
#include "ui/text.h"

namespace {

void showInfo(lotrix::CloseSignals& closeSignals) {
  using namespace lotrix;
  QMessageBox box(QMessageBox::NoIcon, toQString("Lotrix Info"_cp),
                  toQString("Программа для мониторинга контроллера Lotrix V1.0."_cp),
                  QMessageBox::Ok);
  closeSignals.onSignal([&box] { box.done(QMessageBox::Ok); });
  box.exec();
  closeSignals.onSignal({});
}

void runMonitor(lotrix::CloseSignals& closeSignals) {
  using namespace lotrix;
  TClassMainForm_2497AB0 form;  // delivery is off while it is built
  closeSignals.onSignal([&form] { form.mainForm.userClose(); });
  Delivery::startUp();  // fires the start event, then shows the window
  QApplication::exec();
  closeSignals.onSignal({});
}  // the network is released here, before the application object

}  // namespace

int main(int argc, char** argv) {
  lotrix::CloseSignals closeSignals;
  // Decided on the raw arguments: QApplication takes some of its own out.
  const bool info = lotrix::isInfoSwitch(std::vector<std::string>(argv, argv + argc));

  QApplication app(argc, argv);
  lotrix::installDesignStyle();
  if (info) {
    showInfo(closeSignals);
  } else {
    runMonitor(closeSignals);
  }
  return 0;
}
