#pragma once
// THILabel: static text.
//
//   doText   the value's text (TData to-string) becomes the whole text. May be
//            called on any thread: the change is handed to the GUI thread,
//            calls from one thread keep their order, and a change the GUI
//            thread has not made yet gives way to a newer one. The text it
//            already shows changes nothing and repaints nothing.
//   doEnabled  the integer 0 draws the text in the palette's disabled-text
//            colour (a readout whose value is no longer live), every other
//            value in the label's own colour. Any thread, as doText.
//
// The text is shown literally (an ampersand is an ampersand), starts at the
// top edge (no vertical centring), is aligned left or centred, wraps at
// blanks, and whatever lies outside the label is cut off. With autoSize the
// label takes the size of its text (unwrapped, plus its edge) whenever the
// text is set, at creation too; width and height are then the size before
// the first text. The widget is a StaticText (static_text.h): a new text
// repaints the inside of the edge and nothing else.
//
//   THILabel readout(box.client(), {.bounds = {.left = 5, .top = 35, .width = 176, .height = 35},
//       .font = {.face = "Times New Roman"_cp, .points = 25, .bold = true},
//       .fontColor = rgbColor(255, 0, 0), .align = TextAlign::center, .staticEdge = true});

#include <QPointer>
#include <cstdint>
#include <string>
#include <string_view>

#include "bounds.h"
#include "colors.h"
#include "core/points.h"
#include "fonts.h"
#include "static_text.h"

class QWidget;

namespace lotrix {

struct LabelSettings {
  Bounds bounds = {.left = 0, .top = 0, .width = 64, .height = 17};
  std::string_view text = {};  // Windows-1251
  FontSpec font = {};
  std::uint32_t fontColor = 0;
  std::uint32_t background = kColorButtonFace;
  TextAlign align = TextAlign::left;
  bool staticEdge = false;  // thin sunken edge, 1 px
  bool autoSize = false;
};

class THILabel : NonCopyable {
 public:
  THILabel(QWidget* parent, const LabelSettings& settings);
  ~THILabel();

  Input doText = input<&THILabel::setTextInput>(this, "doText");
  Input doEnabled = input<&THILabel::setEnabledInput>(this, "doEnabled");

  StaticText* widget() const noexcept;
  // The text shown, in Windows-1251. GUI thread.
  std::string text() const;

 private:
  void setTextInput(TData& data);
  void setEnabledInput(TData& data);

  QPointer<StaticText> label_;
};

}  // namespace lotrix
