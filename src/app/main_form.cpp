#include "main_form.h"

#include "core/cp1251.h"
#include "ui/colors.h"

namespace lotrix {

TClassMainForm_2497AB0::TClassMainForm_2497AB0()
    : TClassMultiBase(edit),
      mainForm({.left = 0,
                .top = 0,
                .width = 920,
                .height = 550,
                .caption = "Lotrix V1.0"_cp,
                .font = {.face = "MS Sans Serif"_cp, .points = 10},
                .fontColor = 0,
                .background = kColorButtonFace,
                .icon = "ICON0"}),
      sizeLimits(mainForm, {.minWidth = 920, .minHeight = 550, .maxWidth = 0, .maxHeight = 0}),
      application("Программа для мониторинга контроллера Lotrix"_cp) {
  connect(mainForm.onStart, startupHub.doEvent);
  // main window close event -> serial port close
  // serial port read event -> frame assembler input 0
  // worker execute event -> worker hub
  // worker hub output 0 -> serial port open
  connect(workerHub.out(1), readRequest.doData);
  // read request output -> serial port read
  // start-up hub output 0 -> serial port close
  // start-up hub output 1 -> control panel input 1
  // control panel output 0 -> graph line 1
  // control panel output 1 -> graph line 2
  // control panel output 2 -> worker start
  // control panel output 3 -> serial port close
  // control panel output 4 -> serial port write
  // control panel output 5 -> graph line 3
  // control panel output 6 -> graph line 4
  // frame assembler output 0 -> control panel input 0
  // frame assembler output 1 -> acquisition timer start
  // acquisition timer tick event -> read request
  // acquisition timer stop event -> serial port close
  connect(application.onEvent, shutdownHub.doEvent);
  // shutdown hub output 0 -> worker stop
  // shutdown hub output 1 -> acquisition timer stop
  // shutdown hub output 2 -> frame assembler input 1

  // serial port port number point <- control panel data point 0

  // Finishing: the control panel's and the frame assembler's inner networks
  // are built by their wrappers; the graph's window is finished and lines 1
  // to 4 are attached to it, in this order; then the child layout is applied.
  mainForm.applyLayout();
}

}  // namespace lotrix
