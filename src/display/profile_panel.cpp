#include "display/profile_panel.h"

#include "core/cp1251.h"

namespace lotrix {

TClassChildGroupBox_25084D0::TClassChildGroupBox_25084D0(QWidget* parent)
    : TClassMultiBase(edit),
      frame(parent, {.left = 185, .top = 140, .width = 187, .height = 70,
                     .caption = "Активный профиль пайки               "_cp,
                     .font = {.face = "Times New Roman"_cp, .points = 8}}),
      profileReadout(frame.client(),
                     {.left = 5, .top = 25, .width = 175, .height = 35,
                      .font = {.face = "Times New Roman"_cp, .points = 20, .bold = true},
                      .align = TextAlign::center, .staticEdge = true}) {
  connect(edit.in(kProfileIn), profileReadout.doText);
}

}  // namespace lotrix
