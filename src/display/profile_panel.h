#pragma once
// TClassChildGroupBox_25084D0, the active profile panel: the group
// "Активный профиль пайки" with the controller's active soldering profile as
// it was sent (a SingleReadoutPanel).
//
//   in(0)  kValueIn  the profile text: the readout shows it.

#include "display/readout_panel.h"

namespace lotrix {

class TClassChildGroupBox_25084D0 : public SingleReadoutPanel {
 public:
  explicit TClassChildGroupBox_25084D0(QWidget* parent);
};

using ProfilePanel = TClassChildGroupBox_25084D0;

}  // namespace lotrix
