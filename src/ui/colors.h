#pragma once
// Colours as the controls are designed with them: 32-bit values 0x00BBGGRR,
// or a system colour, top byte 0xFF and the system colour index in the low
// bytes (the button face is 0xFF00000F). System colours come from the
// palette of the style in use.

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace lotrix {

inline constexpr std::uint32_t kSystemColorFlag = 0xFF000000u;
inline constexpr std::uint32_t kColorButtonFace = kSystemColorFlag | 15u;
inline constexpr std::uint32_t kColorInfoText = kSystemColorFlag | 23u;
inline constexpr std::uint32_t kColorInfoBackground = kSystemColorFlag | 24u;

// An RGB triple as a 0x00BBGGRR value.
constexpr std::uint32_t rgbColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::uint32_t{r} | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16);
}

// The colour of a design value. A system colour index without a palette
// counterpart gives the palette's window colour.
QColor toQColor(std::uint32_t value, const QPalette& palette);

}  // namespace lotrix
