#include "display/temperature_panel.h"

#include "core/cp1251.h"

namespace lotrix {

TClassChildGroupBox_2508DC0::TClassChildGroupBox_2508DC0(QWidget* parent)
    : TClassMultiBase(edit),
      frame(parent, {.left = 185, .top = 210, .width = 187, .height = 134,
                     .caption = "Температура      "_cp,
                     .font = {.face = "MS Sans Serif"_cp, .points = 8}}),
      thermocoupleCaption(frame.client(),
                          {.left = 5, .top = 15, .width = 179, .height = 23,
                           .text = "Термопара"_cp,
                           .font = {.face = "Times New Roman"_cp, .points = 13},
                           .align = TextAlign::center}),
      thermocoupleReadout(frame.client(),
                          {.left = 5, .top = 35, .width = 176, .height = 35,
                           .font = {.face = "Times New Roman"_cp, .points = 25, .bold = true},
                           .fontColor = rgbColor(255, 0, 0),
                           .align = TextAlign::center, .staticEdge = true}),
      lowerHeaterCaption(frame.client(),
                         {.left = 5, .top = 70, .width = 177, .height = 23,
                          .text = "Нижний нагреватель"_cp,
                          .font = {.face = "Times New Roman"_cp, .points = 13},
                          .align = TextAlign::center}),
      lowerHeaterReadout(frame.client(),
                         {.left = 5, .top = 90, .width = 176, .height = 35,
                          .font = {.face = "Times New Roman"_cp, .points = 25, .bold = true},
                          .fontColor = rgbColor(0, 0, 255),
                          .align = TextAlign::center, .staticEdge = true}) {
  // The graph gets the thermocouple value before the readout shows it.
  connect(edit.in(kThermocoupleIn), thermocoupleHub.doEvent);
  connect(thermocoupleHub.out(0), edit.out(kThermocoupleOut));
  connect(thermocoupleHub.out(1), thermocoupleReadout.doText);
  // The lower heater readout shows its value before the graph gets it.
  connect(edit.in(kLowerHeaterIn), lowerHeaterHub.doEvent);
  connect(lowerHeaterHub.out(0), lowerHeaterReadout.doText);
  connect(lowerHeaterHub.out(1), edit.out(kLowerHeaterOut));
}

}  // namespace lotrix
