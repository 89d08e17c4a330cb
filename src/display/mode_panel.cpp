/*
 * Gives the inherited single-value readout its caption, font and fixed place in the control panel;
 * SingleReadoutPanel does the rest.
 */
#include "display/mode_panel.h"

#include "core/cp1251.h"

namespace lotrix {

TClassChildGroupBox_2508580::TClassChildGroupBox_2508580(QWidget* parent)
    : SingleReadoutPanel(parent,
                         readoutFrame({10, 140, 170, 70}, "Режим   "_cp, "MS Sans Serif"_cp),
                         readoutValue({5, 25, 160, 35}, 20)) {}

}  // namespace lotrix
