#pragma once
// THIApplication: the application object. Its title names the program to the
// desktop (the taskbar entry, the window class on X11), while every window
// keeps its own caption in its title bar. onEvent is a point for the end of
// the application; nothing in this program raises it.

#include <string_view>

#include "core/points.h"

namespace lotrix {

// The name of the installed .desktop file, without its extension; Wayland
// compositors match the program's windows to it.
inline constexpr char kDesktopFileName[] = "lotrix";

class THIApplication : NonCopyable {
 public:
  // `title` in Windows-1251.
  explicit THIApplication(std::string_view title);

  Event onEvent{"onEvent"};

  void setTitle(std::string_view title);
};

}  // namespace lotrix
