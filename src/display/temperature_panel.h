#pragma once
// TClassChildGroupBox_2508DC0, the temperature panel: the thermocouple and
// the lower heater temperature, each as large coloured text under a caption,
// handed on unchanged to the graph.
//
//   in(0)   kThermocoupleIn   thermocouple temperature: first out(0) fires,
//                             then the thermocouple readout shows it.
//   in(1)   kLowerHeaterIn    lower heater temperature: first the readout
//                             shows it, then out(1) fires.
//   out(0)  kThermocoupleOut  the value of in(0)  -> graph line 1 (red)
//   out(1)  kLowerHeaterOut   the value of in(1)  -> graph line 2 (blue)
//
// Each effect of an input gets its own copy of the value.

#include <cstddef>

#include "core/hub.h"
#include "core/multi.h"
#include "ui/group_box.h"
#include "ui/label.h"

class QWidget;

namespace lotrix {

class TClassChildGroupBox_2508DC0 : public TClassMultiBase {
 public:
  // `parent` is the control panel frame's client area.
  explicit TClassChildGroupBox_2508DC0(QWidget* parent);

  // The points of the table above, in its order; each count closes its list.
  enum Inputs : std::size_t { kThermocoupleIn, kLowerHeaterIn, kInputCount };
  enum Outputs : std::size_t { kThermocoupleOut, kLowerHeaterOut, kOutputCount };
  enum DataPoints : std::size_t { kDataCount };
  static_assert(kInputCount == 2 && kOutputCount == 2 && kDataCount == 0,
                "the shape of the design table");

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  THIGroupBox frame;
  THILabel thermocoupleCaption;
  THILabel thermocoupleReadout;
  THILabel lowerHeaterCaption;
  THILabel lowerHeaterReadout;
  THIHub thermocoupleHub{2};
  THIHub lowerHeaterHub{2};
};

using TemperaturePanel = TClassChildGroupBox_2508DC0;

}  // namespace lotrix
