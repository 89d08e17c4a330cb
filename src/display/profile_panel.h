#pragma once
// TClassChildGroupBox_25084D0, the active profile panel: the group
// "Активный профиль пайки" with the controller's active soldering profile as
// it was sent.
//
//   in(0)  kProfileIn  the profile text: the readout shows it.

#include "core/multi.h"
#include "core/port_names.h"
#include "ui/group_box.h"
#include "ui/label.h"

class QWidget;

namespace lotrix {

class TClassChildGroupBox_25084D0 : public TClassMultiBase {
 public:
  // `parent` is the control panel frame's client area.
  explicit TClassChildGroupBox_25084D0(QWidget* parent);

  // The points of the table above.
  static constexpr std::size_t kProfileIn = 0;
  static constexpr std::size_t kInputCount = 1;
  static constexpr std::size_t kOutputCount = 0;
  static constexpr std::size_t kDataCount = 0;
  static_assert(namesEveryPort(kInputCount, kProfileIn));
  static_assert(namesEveryPort(kOutputCount));
  static_assert(namesEveryPort(kDataCount));

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  THIGroupBox frame;
  THILabel profileReadout;
};

using ProfilePanel = TClassChildGroupBox_25084D0;

}  // namespace lotrix
