#pragma once
// TClassChildPanel_2508420, the firmware version panel: a strip across the
// top of the control panel with the bold caption "Версия прошивки
// контроллера:" and the controller's firmware version after it.
//
//   in(0)  kFirmwareIn  the firmware version text: the readout shows it.
//   in(1)  kLiveIn      the integer 1: the version shown is live; 0: it is
//                       stale (no connection since), drawn in the
//                       disabled-text colour.

#include <cstddef>

#include "core/multi.h"
#include "ui/label.h"
#include "ui/panel.h"

class QWidget;

namespace lotrix {

class TClassChildPanel_2508420 : public TClassMultiBase {
 public:
  // `parent` is the control panel frame's client area.
  explicit TClassChildPanel_2508420(QWidget* parent);

  enum Inputs : std::size_t { kFirmwareIn, kLiveIn, kInputCount };
  enum Outputs : std::size_t { kOutputCount };
  enum DataPoints : std::size_t { kDataCount };
  // The designed input, and the live mark.
  static_assert(kInputCount == 2 && kOutputCount == 0 && kDataCount == 0);

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  THIPanel strip;
  THILabel caption;  // sizes itself to its text
  THILabel firmwareReadout;
};

using FirmwarePanel = TClassChildPanel_2508420;

}  // namespace lotrix
