#pragma once
// TClassMainForm_2497AB0: the top level of the element network. It has no
// points of its own; its members are its elements in creation order, so they
// are released in the reverse order.

#include <cstddef>

#include "app/command_line.h"
#include "core/do_data.h"
#include "core/hub.h"
#include "core/multi.h"
#include "display/control_panel.h"
#include "display/plot_lines.h"
#include "display/plotter.h"
#include "link/com.h"
#include "link/mm_timer.h"
#include "link/processing_chain.h"
#include "link/thread.h"
#include "protocol/frame_assembler.h"
#include "protocol/run_watch.h"
#include "protocol/stop_guard.h"
#include "review/run_judge.h"
#include "runlog/run_log.h"
#include "ui/application.h"
#include "ui/beep.h"
#include "ui/failure_box.h"
#include "ui/main_window.h"
#include "ui/min_max_size.h"
#include "ui/review_box.h"
#include "ui/status_line.h"

namespace lotrix {

class TClassMainForm_2497AB0 : public TClassMultiBase {
 public:
  // The defaults are the designed program; options.logDirectory adds the
  // run log, options.paste the run judge, options.reconnect the connection
  // panel's reconnect, options.graphSamples sets the span of the graph's
  // sample axis, options.stopAbove arms the stop guard.
  explicit TClassMainForm_2497AB0(const MonitorOptions& options = {});
  // Stops what runs on other threads before the elements they reach go.
  ~TClassMainForm_2497AB0();

  // Ends the recording without the GUI thread, for a close that cannot
  // wait for the display (stalled or gone): closes the serial port, lets
  // the chunk in the processing chain finish, so that every record framed
  // has reached the run log, and closes the run log (its CSV complete, the
  // picture of a run in progress written; the wait for the disk bounded).
  // Any thread, more than once.
  void finishRecording();

  // No points of its own.
  enum Inputs : std::size_t { kInputCount };
  enum Outputs : std::size_t { kOutputCount };
  enum DataPoints : std::size_t { kDataCount };
  static_assert(kInputCount == 0 && kOutputCount == 0 && kDataCount == 0);

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  THIMainForm mainForm;  // 1 main window
  // Lets one chunk at a time through the processing chain: the worker's
  // first read waits for it, a timer tick that finds it taken is dropped.
  ProcessingChain processingChain;
  THICOM serialPort;  // 2 serial port
  // 3 worker hub: open, reset the frame assembler's pending text, read.
  THIHub workerHub{3};
  THIDoData readRequest{TData(std::int32_t{100})};  // 4 read request
  THIHub startupHub{2};  // 5 start-up hub
  THIThread worker{&processingChain};  // 6 worker
  THIMultiElement<ControlPanel> controlPanel;  // 7 control panel
  THIMultiElementEx<FrameAssembler> frameAssembler;  // 8 frame assembler
  THIPlotter graph;                         // 9 temperature graph
  THIPlotLines thermocoupleLine;             // 10 graph line 1
  THIPlotLines lowerHeaterTemperatureLine;  // 11 graph line 2
  THIPlotLines upperHeaterPowerLine;         // 12 graph line 3
  THIPlotLines lowerHeaterPowerLine;         // 13 graph line 4
  THIMinMaxSize sizeLimits;  // 14 window size limits
  THIMMTimer acquisitionTimer{&processingChain, 0, IdleTicks::restUntilStart};  // 15 acquisition timer
  THIApplication application;  // 16 application object
  THIHub shutdownHub{3};  // 17 shutdown hub
  // Connect: allow the serial port to open, then start the worker, then
  // tell the run log.
  THIHub connectHub{3};
  // Disconnect: close the serial port, then stop the worker, so that the
  // next connect always gets a pass of its own; then end the run log's run
  // and the run judge's.
  THIHub disconnectHub{4};
  // Tells the user of a failure of the live connection; a successful open
  // closes it.
  FailureBox failureBox{mainForm.widget()};
  // Each record to the run log (which time-stamps it), to the run watch
  // (a run's first record starts the graph afresh before its samples come),
  // then to the control panel, then to the stop guard, then to the run judge.
  THIHub recordHub{5};
  RunLog runLog;  // does nothing without options.logDirectory
  // An open: closes the failure box, tells the connection panel which
  // connection's port opened, then starts a new stream for the run watch,
  // the graph afresh, and a new stream for the stop guard.
  THIHub openHub{5};
  // Under the designed client area: what the connection and the run log
  // are doing.
  StatusLine statusLine{mainForm.widget(), ConnectionStatus::kDisconnected};
  // Where soldering runs start in the records; the graph starts afresh at
  // each.
  RunWatch runWatch;
  // --stop-above: presses СТОП by itself when the thermocouple overshoots
  // (does nothing without the option). Its stop goes the button's way, to
  // the serial port's write, on the reading thread; what it sent is told
  // to the run log, the failure box (and stderr), with a beep, and in the
  // status line.
  StopGuard stopGuard;
  THIHub guardToldHub{3};
  // One beep: the guard's stop, the run judge's peak warning.
  Beep beep;
  // The button's stop: the serial port's write, then the run log.
  THIHub buttonStopHub{2};
  // --paste: each run judged against the window, in the status line and the
  // summary box; the peak warning. Does nothing without the option.
  review::RunJudge runJudge;
  ReviewBox reviewBox{mainForm.widget()};
};

using MainContainer = TClassMainForm_2497AB0;

}  // namespace lotrix
