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
  connect(mainForm.onClose, serialPort.doClose);
  connect(serialPort.onRead, frameAssembler.in(0));
  connect(worker.onExecute, workerHub.doEvent);
  connect(workerHub.out(0), serialPort.doOpen);
  connect(workerHub.out(1), frameAssembler.in(1));
  connect(workerHub.out(2), readRequest.doData);
  connect(readRequest.onEventData, serialPort.doRead);
  connect(startupHub.out(0), serialPort.doClose);
  connect(startupHub.out(1), controlPanel.in(1));
  // control panel outputs 0, 1, 5 and 6 -> graph lines 1 to 4: the graph
  // joins later.
  connect(controlPanel.out(2), connectHub.doEvent);
  connect(connectHub.out(0), serialPort.doAllowOpen);
  connect(connectHub.out(1), worker.doStart);
  connect(controlPanel.out(3), disconnectHub.doEvent);
  connect(disconnectHub.out(0), serialPort.doClose);
  connect(disconnectHub.out(1), worker.doStop);
  connect(controlPanel.out(4), serialPort.doWrite);
  connect(frameAssembler.out(0), controlPanel.in(0));
  connect(frameAssembler.out(1), acquisitionTimer.doStart);
  connect(acquisitionTimer.onTimer, readRequest.doData);
  connect(acquisitionTimer.onStop, serialPort.doClose);
  connect(application.onEvent, shutdownHub.doEvent);
  connect(shutdownHub.out(0), worker.doStop);
  connect(shutdownHub.out(1), acquisitionTimer.doStop);
  connect(shutdownHub.out(2), frameAssembler.doClear);

  connect(serialPort.dataPort, controlPanel.data(0));
  // serial port failure event -> connection panel (back to Disconnected):
  // joins with the connection panel.

  // Finishing: the control panel's and the frame assembler's inner networks
  // were built by their wrappers; the graph's window is finished and lines 1
  // to 4 are attached to it, in this order; then the child layout is applied.
  mainForm.applyLayout();
}

TClassMainForm_2497AB0::~TClassMainForm_2497AB0() {
  // Direct calls: delivery may be off by now. Closing first wakes a read in
  // progress, so neither the timer's kill nor the worker's join waits for a
  // read's time-out.
  serialPort.close();
  acquisitionTimer.kill();
  worker.stopAndJoin();
}

}  // namespace lotrix
