#pragma once
// TClassChildGroupBox_2508580, the mode panel: the group "Режим" with the
// controller's operating mode as it was sent (a SingleReadoutPanel).
//
//   in(0)  kValueIn  the mode text: the readout shows it.

#include "display/readout_panel.h"

namespace lotrix {

class TClassChildGroupBox_2508580 : public SingleReadoutPanel {
 public:
  explicit TClassChildGroupBox_2508580(QWidget* parent);
};

using ModePanel = TClassChildGroupBox_2508580;

}  // namespace lotrix
