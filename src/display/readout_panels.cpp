/*
 * Gives the four readout panels their places, captions and colours, with no logic of their own.
 * The shared bases create the labels and make the connections, so a change here alters looks, or
 * through `order` the sequence of effects.
 */
#include "display/readout_panels.h"

#include "core/cp1251.h"

namespace lotrix {

// Bounds are left, top, width and height: 140 + 70 = 210 is where the panel below begins.
TClassChildGroupBox_2508580::TClassChildGroupBox_2508580(QWidget* parent)
    : SingleReadoutPanel(parent,
                         readoutFrame({10, 140, 170, 70}, "Режим   "_cp, "MS Sans Serif"_cp),
                         readoutValue({5, 25, 160, 35}, 20)) {}

// Left 185 leaves a gap of 5 after the mode panel, which ends at 10 + 170 = 180.
TClassChildGroupBox_25084D0::TClassChildGroupBox_25084D0(QWidget* parent)
    : SingleReadoutPanel(parent,
                         readoutFrame({185, 140, 187, 70},
                                      "Активный профиль пайки               "_cp,
                                      "Times New Roman"_cp),
                         readoutValue({5, 25, 175, 35}, 20)) {}

// Only the top line sets beforeReadout; the bottom one keeps the default and updates its label
// first.
TClassChildGroupBox_2508DC0::TClassChildGroupBox_2508DC0(QWidget* parent)
    : DualReadoutPanel(parent,
                       readoutFrame({185, 210, 187, 134}, "Температура      "_cp,
                                    "MS Sans Serif"_cp),
                       {.captionAt = {5, 15, 179, 23}, .caption = "Термопара"_cp,
                        .valueAt = {5, 35, 176, 35}, .color = rgbColor(255, 0, 0),
                        .order = GraphOrder::beforeReadout},
                       {.captionAt = {5, 70, 177, 23},
                        .caption = "Нижний нагреватель"_cp,
                        .valueAt = {5, 90, 176, 35}, .color = rgbColor(0, 0, 255)}) {}

// Inner bounds count from the frame's client area: the lower value ends at 90 + 35 = 125, within
// the height of 134.
TClassChildGroupBox_2508FD0::TClassChildGroupBox_2508FD0(QWidget* parent)
    : DualReadoutPanel(parent,
                       readoutFrame({10, 210, 170, 134}, "Мощность     "_cp, "MS Sans Serif"_cp),
                       {.captionAt = {5, 15, 164, 23}, .caption = "Верхний"_cp,
                        .valueAt = {5, 35, 161, 35}, .color = rgbColor(255, 0, 255)},
                       {.captionAt = {5, 70, 162, 23}, .caption = "Нижний"_cp,
                        .valueAt = {5, 90, 161, 35}, .color = rgbColor(166, 202, 240)}) {}

}  // namespace lotrix
