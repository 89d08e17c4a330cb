/*
 * Describes the power panel as plain settings; DualReadoutPanel creates the widgets from them and
 * does all the wiring.
 */
#include "display/power_panel.h"

#include "core/cp1251.h"

namespace lotrix {

// Neither line names an order, so both keep the default, afterReadout.
TClassChildGroupBox_2508FD0::TClassChildGroupBox_2508FD0(QWidget* parent)
    : DualReadoutPanel(parent,
                       readoutFrame({10, 210, 170, 134}, "Мощность     "_cp, "MS Sans Serif"_cp),
                       {.captionAt = {5, 15, 164, 23}, .caption = "Верхний"_cp,
                        .valueAt = {5, 35, 161, 35}, .color = rgbColor(255, 0, 255)},
                       {.captionAt = {5, 70, 162, 23}, .caption = "Нижний"_cp,
                        .valueAt = {5, 90, 161, 35}, .color = rgbColor(166, 202, 240)}) {}

}  // namespace lotrix
