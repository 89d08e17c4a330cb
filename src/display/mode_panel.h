#pragma once
// TClassChildGroupBox_2508580, the mode panel: the group "Режим" with the
// controller's operating mode as it was sent.
//
//   in(0)  kModeIn  the mode text: the readout shows it.

#include <cstddef>

#include "core/multi.h"
#include "ui/group_box.h"
#include "ui/label.h"

class QWidget;

namespace lotrix {

class TClassChildGroupBox_2508580 : public TClassMultiBase {
 public:
  // `parent` is the control panel frame's client area.
  explicit TClassChildGroupBox_2508580(QWidget* parent);

  // The points of the table above, in its order; each count closes its list.
  enum Inputs : std::size_t { kModeIn, kInputCount };
  enum Outputs : std::size_t { kOutputCount };
  enum DataPoints : std::size_t { kDataCount };
  static_assert(kInputCount == 1 && kOutputCount == 0 && kDataCount == 0,
                "the shape of the design table");

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  THIGroupBox frame;
  THILabel modeReadout;
};

using ModePanel = TClassChildGroupBox_2508580;

}  // namespace lotrix
