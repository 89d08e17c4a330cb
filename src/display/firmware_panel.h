#pragma once
// TClassChildPanel_2508420, the firmware version panel: a strip across the
// top of the control panel with the bold caption "Версия прошивки
// контроллера:" and the controller's firmware version after it.
//
//   in(0)  kFirmwareIn  the firmware version text: the readout shows it.

#include "core/multi.h"
#include "core/port_names.h"
#include "ui/label.h"
#include "ui/panel.h"

class QWidget;

namespace lotrix {

class TClassChildPanel_2508420 : public TClassMultiBase {
 public:
  // `parent` is the control panel frame's client area.
  explicit TClassChildPanel_2508420(QWidget* parent);

  // The points of the table above.
  static constexpr std::size_t kFirmwareIn = 0;
  static constexpr std::size_t kInputCount = 1;
  static constexpr std::size_t kOutputCount = 0;
  static constexpr std::size_t kDataCount = 0;
  static_assert(namesEveryPort(kInputCount, kFirmwareIn));
  static_assert(namesEveryPort(kOutputCount));
  static_assert(namesEveryPort(kDataCount));

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  THIPanel strip;
  THILabel caption;  // sizes itself to its text
  THILabel firmwareReadout;
};

using FirmwarePanel = TClassChildPanel_2508420;

}  // namespace lotrix
