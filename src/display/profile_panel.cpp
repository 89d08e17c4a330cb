/*
 * Supplies only the profile panel's place, caption and text size; SingleReadoutPanel builds and
 * connects it.
 */
#include "display/profile_panel.h"

#include "core/cp1251.h"

namespace lotrix {

// readoutValue gets no colour here, so its default 0 applies.
TClassChildGroupBox_25084D0::TClassChildGroupBox_25084D0(QWidget* parent)
    : SingleReadoutPanel(parent,
                         readoutFrame({185, 140, 187, 70},
                                      "Активный профиль пайки               "_cp,
                                      "Times New Roman"_cp),
                         readoutValue({5, 25, 175, 35}, 20)) {}

}  // namespace lotrix
