#include "display/mode_panel.h"

#include "core/cp1251.h"

namespace lotrix {

TClassChildGroupBox_2508580::TClassChildGroupBox_2508580(QWidget* parent)
    : TClassMultiBase(edit),
      frame(parent, {.left = 10, .top = 140, .width = 170, .height = 70,
                     .caption = "Режим   "_cp,
                     .font = {.face = "MS Sans Serif"_cp, .points = 8}}),
      modeReadout(frame.client(),
                  {.left = 5, .top = 25, .width = 160, .height = 35,
                   .font = {.face = "Times New Roman"_cp, .points = 20, .bold = true},
                   .align = TextAlign::center, .staticEdge = true}) {
  connect(edit.in(kModeIn), modeReadout.doText);
}

}  // namespace lotrix
