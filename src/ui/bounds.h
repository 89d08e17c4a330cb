#pragma once
// Where a control or window stands: its left-top corner in its parent (or on
// the screen, for a window) and its size, in pixels.
//
//   THILabel caption(box.client(), {.bounds = {.left = 5, .top = 15, .width = 179, .height = 23}});

namespace lotrix {

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

}  // namespace lotrix
