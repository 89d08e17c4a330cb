#include "display/power_panel.h"

#include "core/cp1251.h"

namespace lotrix {

TClassChildGroupBox_2508FD0::TClassChildGroupBox_2508FD0(QWidget* parent)
    : TClassMultiBase(edit),
      frame(parent, {.left = 10, .top = 210, .width = 170, .height = 134,
                     .caption = "Мощность     "_cp,
                     .font = {.face = "MS Sans Serif"_cp, .points = 8}}),
      upperHeaterCaption(frame.client(),
                         {.left = 5, .top = 15, .width = 164, .height = 23,
                          .text = "Верхний"_cp,
                          .font = {.face = "Times New Roman"_cp, .points = 13},
                          .align = TextAlign::center}),
      upperHeaterReadout(frame.client(),
                         {.left = 5, .top = 35, .width = 161, .height = 35,
                          .font = {.face = "Times New Roman"_cp, .points = 25, .bold = true},
                          .fontColor = rgbColor(255, 0, 255),
                          .align = TextAlign::center, .staticEdge = true}),
      lowerHeaterCaption(frame.client(),
                         {.left = 5, .top = 70, .width = 162, .height = 23,
                          .text = "Нижний"_cp,
                          .font = {.face = "Times New Roman"_cp, .points = 13},
                          .align = TextAlign::center}),
      lowerHeaterReadout(frame.client(),
                         {.left = 5, .top = 90, .width = 161, .height = 35,
                          .font = {.face = "Times New Roman"_cp, .points = 25, .bold = true},
                          .fontColor = rgbColor(166, 202, 240),
                          .align = TextAlign::center, .staticEdge = true}) {
  // On both inputs the readout shows the value before the graph gets it.
  connect(edit.in(kUpperHeaterIn), upperHeaterHub.doEvent);
  connect(upperHeaterHub.out(0), upperHeaterReadout.doText);
  connect(upperHeaterHub.out(1), edit.out(kUpperHeaterOut));
  connect(edit.in(kLowerHeaterIn), lowerHeaterHub.doEvent);
  connect(lowerHeaterHub.out(0), lowerHeaterReadout.doText);
  connect(lowerHeaterHub.out(1), edit.out(kLowerHeaterOut));
}

}  // namespace lotrix
