#pragma once
// TClassChildGroupBox_25084D0, the active profile panel: the group
// "Активный профиль пайки" with the controller's active soldering profile as
// it was sent.
//
//   in(0)  kProfileIn  the profile text: the readout shows it.

#include <cstddef>

#include "core/multi.h"
#include "ui/group_box.h"
#include "ui/label.h"

class QWidget;

namespace lotrix {

class TClassChildGroupBox_25084D0 : public TClassMultiBase {
 public:
  // `parent` is the control panel frame's client area.
  explicit TClassChildGroupBox_25084D0(QWidget* parent);

  // The points of the table above, in its order; each count closes its list.
  enum Inputs : std::size_t { kProfileIn, kInputCount };
  enum Outputs : std::size_t { kOutputCount };
  enum DataPoints : std::size_t { kDataCount };
  static_assert(kInputCount == 1 && kOutputCount == 0 && kDataCount == 0,
                "the shape of the design table");

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  THIGroupBox frame;
  THILabel profileReadout;
};

using ProfilePanel = TClassChildGroupBox_25084D0;

}  // namespace lotrix
