#pragma once
// What the widget elements share when they build their control: the place in
// the parent, the font, the text and background colours, and the reading of
// an enable value.

#include <QPalette>
#include <cstdint>

#include "bounds.h"
#include "core/tdata.h"
#include "fonts.h"

class QWidget;

namespace lotrix {

// COLOR_WINDOW, the background of edit fields.
inline constexpr std::uint32_t kColorWindow = 0xFF000000u | 5u;

// Places `control` at its bounds, relative to its parent's top-left corner.
void placeControl(QWidget* control, const Bounds& bounds);

// The control's own font (the character set has no counterpart in Qt: faces
// carry their scripts).
void setControlFont(QWidget* control, const FontSpec& font);

// Text colour into `textRole`, background into `backgroundRole`, both as
// design values (0x00BBGGRR or a system colour), for the active and inactive
// colour groups (an inactive window looks the same); a disabled control
// takes the style's disabled look.
void setControlColors(QWidget* control, std::uint32_t textColor, QPalette::ColorRole textRole,
                      std::uint32_t background, QPalette::ColorRole backgroundRole);

// The enable input's rule: the integer 0 disables, every other value
// (another integer, a string, nothing) enables.
inline bool enablesControl(const TData& value) noexcept {
  return !(value.kind() == kInt && value.idata == 0);
}

}  // namespace lotrix
