#pragma once
// TClassChildGroupBox_25084D0, the active profile panel: the group
// "Активный профиль пайки" with the controller's active soldering profile as
// it was sent.
//
//   in(0)  the profile text: the readout shows it.

#include "core/multi.h"
#include "ui/group_box.h"
#include "ui/label.h"

class QWidget;

namespace lotrix {

class TClassChildGroupBox_25084D0 : public TClassMultiBase {
 public:
  // `parent` is the control panel frame's client area.
  explicit TClassChildGroupBox_25084D0(QWidget* parent);

  THIEditMulti edit{1, 0, 0};

  THIGroupBox frame;
  THILabel profileReadout;
};

}  // namespace lotrix
