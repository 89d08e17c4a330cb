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
      controlPanel(mainForm.widget()),
      graph(mainForm.widget(),
            {.left = 386,
             .top = 0,
             .width = 518,
             .height = 511,
             .hint = "График температуры"_cp,
             .background = kColorButtonFace,
             .gridColor = kColorAppWorkspace,
             .gridStyle = PlotPen::kDot,
             .frameColor = rgbColor(255, 0, 0),
             .labelColor = rgbColor(0, 0, 255),
             .labelFont = {.face = "MS Sans Serif"_cp, .cellHeight = 8},
             .gridX = 20,
             .gridY = 35,
             .xRange = {.min = 0.0, .max = 1000.0},
             .yRange = {.min = 0.001, .max = 350.0},
             .margins = {.left = 30, .right = 25, .top = 10, .bottom = 25}}),
      graphLine1({.color = 255, .name = "Температура термопары"_cp}),
      graphLine2({.color = 0xFF0000, .name = "Температура термопары"_cp}),
      graphLine3({.color = 0xFF00FF, .name = "Температура термопары"_cp}),
      graphLine4({.color = 0xF0CAA6, .name = "Температура термопары"_cp}),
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
  connect(controlPanel.out(0), graphLine1.doAdd);
  connect(controlPanel.out(1), graphLine2.doAdd);
  connect(controlPanel.out(2), connectHub.doEvent);
  connect(connectHub.out(0), serialPort.doAllowOpen);
  connect(connectHub.out(1), worker.doStart);
  connect(controlPanel.out(3), disconnectHub.doEvent);
  connect(disconnectHub.out(0), serialPort.doClose);
  connect(disconnectHub.out(1), worker.doStop);
  connect(controlPanel.out(4), serialPort.doWrite);
  connect(controlPanel.out(5), graphLine3.doAdd);
  connect(controlPanel.out(6), graphLine4.doAdd);
  connect(frameAssembler.out(0), controlPanel.in(0));
  connect(frameAssembler.out(1), acquisitionTimer.doStart);
  connect(acquisitionTimer.onTimer, readRequest.doData);
  connect(acquisitionTimer.onStop, serialPort.doClose);
  connect(application.onEvent, shutdownHub.doEvent);
  connect(shutdownHub.out(0), worker.doStop);
  connect(shutdownHub.out(1), acquisitionTimer.doStop);
  connect(shutdownHub.out(2), frameAssembler.doClear);

  connect(serialPort.dataPort, controlPanel.data(0));
  // A failed open or a hang-up puts the connection panel back to
  // Disconnected, whose transition closes the port.
  connect(serialPort.onFailure, controlPanel.in(2));

  // Finishing: the control panel's and the frame assembler's inner networks
  // were built by their wrappers; lines 1 to 4 are attached to the graph, in
  // this order; then the child layout is applied.
  graph.attach(graphLine1);
  graph.attach(graphLine2);
  graph.attach(graphLine3);
  graph.attach(graphLine4);
  mainForm.alignLeft(controlPanel.inner().widget());
  mainForm.alignClient(graph.widget());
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
