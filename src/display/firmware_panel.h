#pragma once
// TClassChildPanel_2508420, the firmware version panel: a strip across the
// top of the control panel with the bold caption "Версия прошивки
// контроллера:" and the controller's firmware version after it.
//
//   in(0)  the firmware version text: the readout shows it.

#include "core/multi.h"
#include "ui/label.h"
#include "ui/panel.h"

class QWidget;

namespace lotrix {

class TClassChildPanel_2508420 : public TClassMultiBase {
 public:
  // `parent` is the control panel frame's client area.
  explicit TClassChildPanel_2508420(QWidget* parent);

  THIEditMulti edit{1, 0, 0};

  THIPanel strip;
  THILabel caption;  // sizes itself to its text
  THILabel firmwareReadout;
};

}  // namespace lotrix
