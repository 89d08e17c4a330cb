#pragma once
// The window sizes of the design are outer sizes of a standard sizeable
// window: 920 x 550 leaves 904 x 511 of client area inside the frame and the
// title bar. On Linux the window manager draws the frame, so a top-level
// widget is given the client size that the outer size stands for.

#include <QSize>

namespace lotrix {

inline constexpr int kFrameExtraWidth = 16;   // two sizing borders
inline constexpr int kFrameExtraHeight = 39;  // title bar and two borders

constexpr QSize clientSizeOf(int outerWidth, int outerHeight) {
  return QSize(outerWidth - kFrameExtraWidth, outerHeight - kFrameExtraHeight);
}

}  // namespace lotrix
