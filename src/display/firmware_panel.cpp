/*
 * Shows the controller's firmware version beside a fixed caption, with one input setting the
 * readout's text and the other its enabled state.
 */
#include "display/firmware_panel.h"

#include "core/cp1251.h"

namespace lotrix {

// The caption's box ends at 32 + 238 = 270, 6 pixels before the readout at 276; since it sizes
// itself, a longer text could run into the version.
TClassChildPanel_2508420::TClassChildPanel_2508420(QWidget* parent)
    : TClassMultiBase(edit),
      strip(parent, {.bounds = {.left = 10, .top = 21, .width = 363, .height = 39}}),
      caption(strip.client(), {.bounds = {.left = 32, .top = 5, .width = 238, .height = 20},
                               .text = "Версия прошивки контроллера:"_cp,
                               .font = {.face = "MS Sans Serif"_cp, .points = 10, .bold = true},
                               .autoSize = true}),
      firmwareReadout(strip.client(),
                      {.bounds = {.left = 276, .top = 5, .width = 70, .height = 16},
                       .font = {.face = "Times New Roman"_cp, .points = 10, .italic = true}}) {
  nameElements({{strip, "strip"}, {caption, "caption"}, {firmwareReadout, "firmwareReadout"}});
  connect(edit.in(kFirmwareIn), firmwareReadout.doText);
  connect(edit.in(kLiveIn), firmwareReadout.doEnabled);
}

}  // namespace lotrix
