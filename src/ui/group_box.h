#pragma once
// THIGroupBox: a captioned frame, the standard group box of the style (an
// etched rectangle whose top edge is broken by the caption). Blanks at the
// end of the caption belong to it and lengthen the gap in the top edge.
// Controls placed in the box take client() as their parent; their positions
// are measured from the box's top-left (outer) corner.
//
//   THIGroupBox box(parent, {.bounds = {.left = 10, .top = 60, .width = 362, .height = 80},
//                            .caption = "Подключение"_cp,
//                            .font = {.face = "MS Sans Serif"_cp, .points = 10}});

#include <QPointer>
#include <cstdint>
#include <string_view>

#include "bounds.h"
#include "colors.h"
#include "core/points.h"
#include "fonts.h"

class QGroupBox;
class QWidget;

namespace lotrix {

struct GroupBoxSettings {
  Bounds bounds = {.left = 0, .top = 0, .width = 185, .height = 105};
  std::string_view caption = {};  // Windows-1251, trailing blanks kept
  FontSpec font = {};             // the caption's font
  std::uint32_t fontColor = 0;
  std::uint32_t background = kColorButtonFace;
};

class THIGroupBox : NonCopyable {
 public:
  THIGroupBox(QWidget* parent, const GroupBoxSettings& settings);
  ~THIGroupBox();

  // The box itself (a QGroupBox).
  QWidget* widget() const noexcept;
  // The parent for the controls inside: the box, whose client area is the
  // whole box.
  QWidget* client() const noexcept { return widget(); }

 private:
  QPointer<QGroupBox> box_;
};

}  // namespace lotrix
