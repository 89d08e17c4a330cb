#pragma once
// TClassChildGroupBox_2508FD0, the power panel: the upper and the lower
// heater power, each as large coloured text under a caption, handed on
// unchanged to the graph.
//
//   in(0)   kUpperHeaterIn   upper heater power: the readout shows it, then
//                            out(0) fires.
//   in(1)   kLowerHeaterIn   lower heater power: the readout shows it, then
//                            out(1) fires.
//   out(0)  kUpperHeaterOut  the value of in(0)  -> graph line 3 (magenta)
//   out(1)  kLowerHeaterOut  the value of in(1)  -> graph line 4 (sky blue)
//
// Each effect of an input gets its own copy of the value.

#include <cstddef>

#include "core/hub.h"
#include "core/multi.h"
#include "ui/group_box.h"
#include "ui/label.h"

class QWidget;

namespace lotrix {

class TClassChildGroupBox_2508FD0 : public TClassMultiBase {
 public:
  // `parent` is the control panel frame's client area.
  explicit TClassChildGroupBox_2508FD0(QWidget* parent);

  // The points of the table above, in its order; each count closes its list.
  enum Inputs : std::size_t { kUpperHeaterIn, kLowerHeaterIn, kInputCount };
  enum Outputs : std::size_t { kUpperHeaterOut, kLowerHeaterOut, kOutputCount };
  enum DataPoints : std::size_t { kDataCount };
  static_assert(kInputCount == 2 && kOutputCount == 2 && kDataCount == 0,
                "the shape of the design table");

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  THIGroupBox frame;
  THILabel upperHeaterCaption;
  THILabel upperHeaterReadout;
  THILabel lowerHeaterCaption;
  THILabel lowerHeaterReadout;
  THIHub upperHeaterHub{2};
  THIHub lowerHeaterHub{2};
};

using PowerPanel = TClassChildGroupBox_2508FD0;

}  // namespace lotrix
