#pragma once
// TClassChildGroupBox_2508580, the mode panel: the group "Режим" with the
// controller's operating mode as it was sent.
//
//   in(0)  kModeIn  the mode text: the readout shows it.

#include "core/multi.h"
#include "core/port_names.h"
#include "ui/group_box.h"
#include "ui/label.h"

class QWidget;

namespace lotrix {

class TClassChildGroupBox_2508580 : public TClassMultiBase {
 public:
  // `parent` is the control panel frame's client area.
  explicit TClassChildGroupBox_2508580(QWidget* parent);

  // The points of the table above.
  static constexpr std::size_t kModeIn = 0;
  static constexpr std::size_t kInputCount = 1;
  static constexpr std::size_t kOutputCount = 0;
  static constexpr std::size_t kDataCount = 0;
  static_assert(namesEveryPort(kInputCount, kModeIn));
  static_assert(namesEveryPort(kOutputCount));
  static_assert(namesEveryPort(kDataCount));

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  THIGroupBox frame;
  THILabel modeReadout;
};

using ModePanel = TClassChildGroupBox_2508580;

}  // namespace lotrix
