#pragma once
// TClassMainForm_2497AB0: the top level of the element network. It has no
// points of its own; its members are its elements in creation order, so they
// are released in the reverse order.

#include "core/do_data.h"
#include "core/hub.h"
#include "core/multi.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/min_max_size.h"

namespace lotrix {

class TClassMainForm_2497AB0 : public TClassMultiBase {
 public:
  TClassMainForm_2497AB0();

  THIEditMulti edit{0, 0, 0};

  THIMainForm mainForm;  // 1 main window
  // 2 serial port: THICOM
  THIHub workerHub{2};  // 3 worker hub
  THIDoData readRequest{TData(std::int32_t{100})};  // 4 read request
  THIHub startupHub{2};  // 5 start-up hub
  // 6 worker: THIThread
  // 7 control panel: THIMultiElement<TClassChildGroupBox_2508370>
  // 8 frame assembler: THIMultiElementEx<TClassMultiElementEx_2509340>
  // 9 temperature graph: THIPlotter
  // 10 graph line 1: THIPlotLines
  // 11 graph line 2: THIPlotLines
  // 12 graph line 3: THIPlotLines
  // 13 graph line 4: THIPlotLines
  THIMinMaxSize sizeLimits;  // 14 window size limits
  // 15 acquisition timer: THIMMTimer
  THIApplication application;  // 16 application object
  THIHub shutdownHub{3};  // 17 shutdown hub
};

}  // namespace lotrix
