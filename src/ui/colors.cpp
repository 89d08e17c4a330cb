#include "colors.h"

namespace lotrix {
namespace {

QPalette::ColorRole systemRole(std::uint32_t index) {
  switch (index) {
    case 5: return QPalette::Base;              // window (edit field) background
    case 6: return QPalette::Shadow;            // window frame
    case 7: return QPalette::Text;              // menu text
    case 8: return QPalette::WindowText;        // window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;           // button face
    case 16: return QPalette::Dark;             // button shadow
    case 17: return QPalette::PlaceholderText;  // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;            // button highlight
    case 21: return QPalette::Shadow;           // 3D dark shadow
    case 22: return QPalette::Midlight;         // 3D light
    case 23: return QPalette::ToolTipText;      // info text
    case 24: return QPalette::ToolTipBase;      // info background
    default: return QPalette::Window;
  }
}

}  // namespace

QColor toQColor(std::uint32_t value, const QPalette& palette) {
  if ((value & kSystemColorFlag) == kSystemColorFlag) {
    return palette.color(QPalette::Active, systemRole(value & 0xFFFFu));
  }
  return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                static_cast<int>((value >> 16) & 0xFFu));
}

}  // namespace lotrix
