#pragma once
// THIHintManager: the one tooltip service of the program. Every control with
// a hint gets the same standard rectangular tooltip: "Tahoma" 8 pt regular in
// the system info colours, one line per line of the hint with no maximum
// width and no margin inside its one-pixel frame. It appears once the mouse
// has rested on the control for 500 ms and goes after 5000 ms, also while
// the window is not active; it goes at once when the mouse leaves the
// control or a button or key is pressed, and comes again only after the
// mouse has left and come back.
//
// The service starts with the first hint set (or with an element of this
// class) and ends with the application object. GUI thread only.

#include <QString>
#include <string_view>

#include "core/points.h"

class QWidget;

namespace lotrix {

class THIHintManager : NonCopyable {
 public:
  static constexpr int kInitialDelayMs = 500;
  static constexpr int kAutoPopDelayMs = 5000;

  // Starts the service and gives Qt's own tooltips the same look.
  THIHintManager();

  // Gives `control` (and the widgets inside it, such as a combo box's edit
  // part) the hint `cp1251Text`; an empty text removes the hint.
  static void setHint(QWidget* control, std::string_view cp1251Text);

  // The tooltip window while a hint is shown, else nullptr.
  static QWidget* shownHint();
};

}  // namespace lotrix
