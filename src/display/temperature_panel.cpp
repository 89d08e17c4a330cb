/*
 * Describes the temperature panel through settings alone, with a different graph order for each of
 * its two lines.
 */
#include "display/temperature_panel.h"

#include "core/cp1251.h"

namespace lotrix {

// `order` is given for the top line only, so link() connects its graph output ahead of its label,
// and the bottom one the other way round.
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

}  // namespace lotrix
