#pragma once
// TClassChildGroupBox_2508580, the mode panel: the group "Режим" with the
// controller's operating mode as it was sent.
//
//   in(0)  the mode text: the readout shows it.

#include "core/multi.h"
#include "ui/group_box.h"
#include "ui/label.h"

class QWidget;

namespace lotrix {

class TClassChildGroupBox_2508580 : public TClassMultiBase {
 public:
  // `parent` is the control panel frame's client area.
  explicit TClassChildGroupBox_2508580(QWidget* parent);

  THIEditMulti edit{1, 0, 0};

  THIGroupBox frame;
  THILabel modeReadout;
};

}  // namespace lotrix
