#pragma once
// THIMinMaxSize: the tracking size limits of the main window. The limits are
// outer sizes as designed (frame included); the window gets the client sizes
// they stand for. A value of 0 leaves the window's own limit as it was
// (for a maximum: no limit). The element's end puts the previous limits back.
//
// The designed "maximized position follows the window" has no counterpart
// here: on X11 and Wayland the window manager alone places a maximized window.

#include <QSize>

#include "core/points.h"

namespace lotrix {

class THIMainForm;

struct MinMaxSettings {
  int minWidth = 0;
  int minHeight = 0;
  int maxWidth = 0;
  int maxHeight = 0;
};

class THIMinMaxSize : NonCopyable {
 public:
  THIMinMaxSize(THIMainForm& form, const MinMaxSettings& settings);
  ~THIMinMaxSize();

 private:
  THIMainForm& form_;
  QSize previousMinimum_;
  QSize previousMaximum_;
};

}  // namespace lotrix
