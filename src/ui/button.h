#pragma once
// THIButton: a plain push button. It is never the window's default button:
// Enter pressed elsewhere does not press it; a click or, with the focus, the
// space bar or Enter do. With a window key, that key pressed anywhere in the
// button's window presses the enabled button (once per press: holding the
// key does not repeat it); a button that had the focus then leaves it with
// the window, so that a Space or Enter pressed next presses nothing.
//
//   doCaption  the value's text becomes the caption.
//   doEnabled  the integer 0 disables the button, every other value enables
//              it. A button disabled while it has the focus leaves the focus
//              with its window, not with the next control: a key pressed
//              again for this button presses nothing.
//   onClick    a click on the enabled button: fires on the GUI thread with a
//              copy of the button's data value (nothing when it has none).
//
// The inputs may be called on any thread; the change is handed to the GUI
// thread, calls from one thread keep their order, and a change the GUI thread
// has not made yet gives way to a newer one of the same state. A caption or
// enabled state the button already has changes nothing and repaints nothing.
//
//   THIButton stop(panel.client(), {.bounds = {.left = 10, .top = 352, .width = 363, .height = 50},
//       .caption = "СТОП"_cp, .font = {.face = "Arial"_cp, .points = 10, .bold = true},
//       .fontColor = rgbColor(255, 0, 0), .enabled = false, .data = TData("S"),
//       .hint = "Выключение процесса пайки"_cp});

#include <QPointer>
#include <cstdint>
#include <string_view>

#include "bounds.h"
#include "core/points.h"
#include "fonts.h"

class QPushButton;
class QWidget;

namespace lotrix {

struct ButtonSettings {
  Bounds bounds = {.left = 0, .top = 0, .width = 75, .height = 25};
  std::string_view caption = {};  // Windows-1251
  FontSpec font = {};
  std::uint32_t fontColor = 0;
  bool enabled = true;
  TData data = {};             // what onClick fires with; nothing by default
  std::string_view hint = {};  // Windows-1251 tooltip text; empty for none
  int windowKey = 0;           // a Qt::Key that presses it anywhere in its window; 0 for none
};

class THIButton : NonCopyable {
 public:
  THIButton(QWidget* parent, const ButtonSettings& settings);
  ~THIButton();

  Input doCaption = input<&THIButton::setCaption>(this, "doCaption");
  Input doEnabled = input<&THIButton::setEnabled>(this, "doEnabled");
  Event onClick{"onClick"};

  QPushButton* widget() const noexcept;

 private:
  void setCaption(TData& data);
  void setEnabled(TData& data);
  void clicked();

  QPointer<QPushButton> button_;
  const TData data_;
};

}  // namespace lotrix
