#include "main_form.h"

#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>

#include "core/cp1251.h"
#include "ui/colors.h"
#include "ui/gui_thread.h"

namespace lotrix {
namespace {

// The reference run's thermocouple and lower heater lines in these colours:
// record k at sample k, a record without the value leaving its sample out.
std::vector<THIPlotter::ReferenceLine> referenceLines(const review::RunRecording& run,
                                                      std::array<std::uint32_t, 2> colors) {
  std::vector<THIPlotter::ReferenceLine> lines{{colors[0], {}}, {colors[1], {}}};
  for (std::size_t k = 0; k < run.records.size(); ++k) {
    const review::RecordValues& record = run.records[k];
    const double x = static_cast<double>(k);
    if (record.thermocouple) lines[0].samples.push_back({x, *record.thermocouple});
    if (record.lowerHeater) lines[1].samples.push_back({x, *record.lowerHeater});
  }
  return lines;
}

}  // namespace

namespace {

constexpr std::string_view kRunLogFailed = "Не удалось записать журнал пайки.";

}  // namespace

TClassMainForm_2497AB0::TClassMainForm_2497AB0(const MonitorOptions& options)
    : TClassMultiBase(edit),
      mainForm({.bounds = {.left = 0,
                .top = 0,
                .width = 920,
                .height = 550},
                .caption = "Lotrix V1.0"_cp,
                .font = {.face = "MS Sans Serif"_cp, .points = 10},
                .fontColor = rgbColor(0, 0, 0),
                .background = kColorButtonFace,
                .icon = "ICON0"}),
      controlPanel(mainForm.widget(), platform::systemDeviceSource(),
                   ConnectionOptions{.reconnect = options.reconnect}),
      graph(mainForm.widget(),
            {.bounds = {.left = 386,
             .top = 0,
             .width = 518,
             .height = 511},
             .hint = "График температуры"_cp,
             .background = kColorButtonFace,
             .gridColor = kColorAppWorkspace,
             .gridStyle = PlotPen::kDot,
             .frameColor = rgbColor(255, 0, 0),
             .labelColor = rgbColor(0, 0, 255),
             .labelFont = {.face = "MS Sans Serif"_cp, .cellHeight = 8},
             .gridX = 20,
             .gridY = 35,
             .xRange = {.min = 0.0, .max = static_cast<double>(options.graphSamples)},
             .yRange = {.min = 0.001, .max = 350.0},
             .margins = {.left = 30, .right = 25, .top = 10, .bottom = 25}}),
      thermocoupleLine({.color = rgbColor(255, 0, 0), .name = "Температура термопары"_cp}),
      lowerHeaterTemperatureLine({.color = rgbColor(0, 0, 255), .name = "Температура термопары"_cp}),
      upperHeaterPowerLine({.color = rgbColor(255, 0, 255), .name = "Температура термопары"_cp}),
      lowerHeaterPowerLine({.color = rgbColor(166, 202, 240), .name = "Температура термопары"_cp}),
      sizeLimits(mainForm, {.minWidth = 920, .minHeight = 550, .maxWidth = 0, .maxHeight = 0}),
      application("Программа для мониторинга контроллера Lotrix"_cp),
      stopGuard(options.stopAbove),
      runJudge({.window = options.paste,
                .reference = options.reference,
                .referenceLastIn = options.referenceLastIn,
                .clock = [] { return QTime::currentTime().toString(QStringLiteral("HH:mm")).toStdString(); }}) {
  nameElements({{mainForm, "mainForm"},
                {serialPort, "serialPort"},
                {workerHub, "workerHub"},
                {readRequest, "readRequest"},
                {startupHub, "startupHub"},
                {worker, "worker"},
                {controlPanel, "controlPanel"},
                {frameAssembler, "frameAssembler"},
                {graph, "graph"},
                {thermocoupleLine, "thermocoupleLine"},
                {lowerHeaterTemperatureLine, "lowerHeaterTemperatureLine"},
                {upperHeaterPowerLine, "upperHeaterPowerLine"},
                {lowerHeaterPowerLine, "lowerHeaterPowerLine"},
                {sizeLimits, "sizeLimits"},
                {acquisitionTimer, "acquisitionTimer"},
                {application, "application"},
                {shutdownHub, "shutdownHub"},
                {connectHub, "connectHub"},
                {disconnectHub, "disconnectHub"},
                {failureBox, "failureBox"},
                {recordHub, "recordHub"},
                {runLog, "runLog"},
                {openHub, "openHub"},
                {statusLine, "statusLine"},
                {runWatch, "runWatch"},
                {stopGuard, "stopGuard"},
                {guardToldHub, "guardToldHub"},
                {beep, "beep"},
                {buttonStopHub, "buttonStopHub"},
                {runJudge, "runJudge"},
                {reviewBox, "reviewBox"}});
  // Left unlinked by design.
  markOptional(serialPort.dataBaud, readRequest.dataData, mainForm.dataClose);

  connect(mainForm.onStart, startupHub.doEvent);
  connect(mainForm.onClose, serialPort.doClose);
  connect(serialPort.onRead, frameAssembler.in(FrameAssembler::kChunkIn));
  connect(worker.onExecute, workerHub.doEvent);
  connect(workerHub.out(0), serialPort.doOpen);
  connect(workerHub.out(1), frameAssembler.in(FrameAssembler::kResetIn));
  connect(workerHub.out(2), readRequest.doData);
  connect(readRequest.onEventData, serialPort.doRead);
  connect(startupHub.out(0), serialPort.doClose);
  connect(startupHub.out(1), controlPanel.in(ControlPanel::kDiscoveryIn));
  connect(controlPanel.out(ControlPanel::kThermocoupleOut), thermocoupleLine.doAdd);
  connect(controlPanel.out(ControlPanel::kLowerHeaterTemperatureOut),
          lowerHeaterTemperatureLine.doAdd);
  connect(controlPanel.out(ControlPanel::kConnectOut), connectHub.doEvent);
  connect(connectHub.out(0), serialPort.doAllowOpen);
  connect(connectHub.out(1), worker.doStart);
  connect(connectHub.out(2), runLog.doConnect);
  connect(controlPanel.out(ControlPanel::kDisconnectOut), disconnectHub.doEvent);
  connect(disconnectHub.out(0), serialPort.doClose);
  connect(disconnectHub.out(1), worker.doStop);
  connect(disconnectHub.out(2), runLog.doDisconnect);
  connect(disconnectHub.out(3), runJudge.doInterrupt);
  connect(controlPanel.out(ControlPanel::kStopOut), buttonStopHub.doEvent);
  connect(buttonStopHub.out(0), serialPort.doWrite);
  connect(buttonStopHub.out(1), runLog.doButtonStop);
  connect(controlPanel.out(ControlPanel::kUpperHeaterPowerOut), upperHeaterPowerLine.doAdd);
  connect(controlPanel.out(ControlPanel::kLowerHeaterPowerOut), lowerHeaterPowerLine.doAdd);
  connect(frameAssembler.out(FrameAssembler::kRecordOut), recordHub.doEvent);
  connect(recordHub.out(0), runLog.doRecord);
  connect(recordHub.out(1), runWatch.doRecord);
  connect(recordHub.out(2), controlPanel.in(ControlPanel::kRecordIn));
  connect(recordHub.out(3), stopGuard.doRecord);
  connect(recordHub.out(4), runJudge.doRecord);
  connect(frameAssembler.out(FrameAssembler::kProcessedOut), acquisitionTimer.doStart);
  connect(acquisitionTimer.onTimer, readRequest.doData);
  connect(acquisitionTimer.onStop, serialPort.doClose);
  connect(application.onEvent, shutdownHub.doEvent);
  connect(shutdownHub.out(0), worker.doStop);
  connect(shutdownHub.out(1), acquisitionTimer.doStop);
  connect(shutdownHub.out(2), frameAssembler.doClear);

  connect(serialPort.dataPort, controlPanel.data(ControlPanel::kPortTextData));
  connect(serialPort.dataConnection, controlPanel.data(ControlPanel::kConnectionData));
  // A failed open, a hang-up or a failed stop write of the live connection
  // puts the connection panel back to Disconnected, whose transition closes
  // the port, and is told to the user; the next successful open closes the
  // box.
  connect(serialPort.onFailure, controlPanel.in(ControlPanel::kPortFailedIn));
  connect(controlPanel.out(ControlPanel::kFailureOut), failureBox.doReport);
  connect(serialPort.onOpen, openHub.doEvent);
  connect(openHub.out(0), failureBox.doDismiss);
  connect(openHub.out(1), controlPanel.in(ControlPanel::kPortOpenedIn));
  connect(controlPanel.out(ControlPanel::kConnectionStatusOut), statusLine.doConnection);
  connect(runLog.onStatus, statusLine.doLog);
  connect(runLog.onStatusFailure, statusLine.doLogFailure);
  // The run judge's verdict and peak warning, and its summary box.
  connect(runJudge.onStatus, statusLine.doReview);
  connect(runJudge.onStatusFailure, statusLine.doReviewFailure);
  connect(runJudge.onAlarm, beep.doBeep);
  connect(runJudge.onSummary, reviewBox.doShow);
  connect(runLog.onWritingAgain, failureBox.doDismissUnconnected);
  // The graph shows the current run: it starts afresh at each open and at
  // each start of a soldering run.
  connect(openHub.out(2), runWatch.doReset);
  connect(openHub.out(3), graph.doClear);
  connect(runWatch.onRunStart, graph.doClear);

  // The stop guard: a new stream at each open; its stop is the button's
  // command to the serial port, whose count written says whether it went
  // out; only a stop that went out is told.
  connect(openHub.out(4), stopGuard.doReset);
  connect(stopGuard.onStop, serialPort.doWrite);
  connect(serialPort.onWrite, stopGuard.doWritten);
  connect(stopGuard.onTold, guardToldHub.doEvent);
  connect(guardToldHub.out(0), runLog.doGuardStop);
  connect(guardToldHub.out(1), failureBox.doReport);
  connect(guardToldHub.out(2), beep.doBeep);
  connect(stopGuard.onStatus, statusLine.doAlert);

  // Finishing: the control panel's and the frame assembler's inner networks
  // were built by their wrappers; lines 1 to 4 are attached to the graph, in
  // this order; then the child layout is applied.
  graph.attach(thermocoupleLine);
  graph.attach(lowerHeaterTemperatureLine);
  if (options.reference) {
    graph.setReference(referenceLines(options.reference->recording,
                                      {thermocoupleLine.color(), lowerHeaterTemperatureLine.color()}));
  }
  graph.attach(upperHeaterPowerLine);
  graph.attach(lowerHeaterPowerLine);
  mainForm.alignLeft(controlPanel.inner().widget());
  mainForm.alignClient(graph.widget());
  mainForm.alignBottom(statusLine.widget());
  mainForm.applyLayout();
  if (!options.logDirectory.isEmpty()) {
    RunLogSettings log;
    log.folder = QFileInfo(options.logDirectory).filesystemFilePath();
    log.station = options.station;
    log.reference = options.reference;
    log.referenceFollowsLastIn = options.referenceLastIn;
    // --reference last-in: a run in the window is the next runs' reference,
    // in the graph and the judge alike.
    if (options.referenceLastIn) {
      log.onRunEnd = [this](const EndedRun& ended) {
        if (!ended.newReference) return;
        runOnGui(graph.widget(), [this, reference = ended.newReference] {
          runJudge.setReference(*reference);
          graph.setReference(referenceLines(reference->recording,
                                            {thermocoupleLine.color(), lowerHeaterTemperatureLine.color()}));
        });
      };
    }
    log.window = options.paste;
    log.look = makeRunChartLook(graph, {&thermocoupleLine, &lowerHeaterTemperatureLine,
                                        &upperHeaterPowerLine, &lowerHeaterPowerLine});
    // A failure of the run log belongs to no connection.
    log.onFailure = [this](const Reason& why) {
      failureBox.report(FailureReport::of(0, std::string(kRunLogFailed), why));
    };
    runLog.start(std::move(log));
  }
}

void TClassMainForm_2497AB0::finishRecording() {
  serialPort.close();
  { std::lock_guard chain(processingChain); }
  runLog.close();
}

TClassMainForm_2497AB0::~TClassMainForm_2497AB0() {
  // Direct calls: delivery may be off by now. Closing first wakes a read in
  // progress, so neither the timer's kill nor the worker's join waits for a
  // read's time-out.
  serialPort.close();
  acquisitionTimer.kill();
  worker.stopAndJoin();
  // The window closes: a run in progress ends here, with its picture.
  runLog.close();
}

}  // namespace lotrix
