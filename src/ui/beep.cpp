/*
 * Counts each request before handing the bell to the GUI thread.
 */
#include "beep.h"

#include <QApplication>

#include "gui_thread.h"

namespace lotrix {

void Beep::beep(TData&) {
  count_.fetch_add(1);
  runOnGui([] { QApplication::beep(); });
}

}  // namespace lotrix
