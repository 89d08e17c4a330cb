#pragma once
// THILED: a lamp, on or off; created off.
//
//   doOn, doOff, doToggle   change the state. Setting the state the lamp is
//                           in does nothing (no repaint); a change repaints
//                           the lamp. Any thread: the state is atomic, the
//                           widget follows it on the GUI thread, and a
//                           change there gives way to a newer one, so off
//                           and on again before the GUI thread has caught up
//                           repaint nothing.
//
// A square lamp is bevelled: a one-pixel frame, grey along the left and top,
// white along the right and bottom, filled with the on or off colour, with a
// small glint in the highlight colour near the top-left corner while on. A
// rectangular lamp is one plain fill, without bevel or glint.
//
//   THILED lamp(box.client(), {.bounds = {.left = 310, .top = 35, .width = 20, .height = 20},
//       .onColor = rgbColor(0, 255, 0), .offColor = rgbColor(0, 128, 0)});

#include <QPointer>
#include <atomic>
#include <cstdint>

#include "bounds.h"
#include "colors.h"
#include "core/points.h"

class QWidget;

namespace lotrix {

enum class LedShape { square, rectangle };

struct LedSettings {
  Bounds bounds = {.left = 0, .top = 0, .width = 20, .height = 20};
  LedShape shape = LedShape::square;
  std::uint32_t onColor = rgbColor(255, 0, 0);
  std::uint32_t offColor = rgbColor(128, 0, 0);
  std::uint32_t highlightColor = rgbColor(255, 255, 255);
  std::uint32_t background = kColorButtonFace;
};

class THILED : NonCopyable {
 public:
  THILED(QWidget* parent, const LedSettings& settings);
  ~THILED();

  Input doOn = input<&THILED::turnOn>(this, "doOn");
  Input doOff = input<&THILED::turnOff>(this, "doOff");
  Input doToggle = input<&THILED::toggle>(this, "doToggle");

  bool isOn() const noexcept { return on_.load(); }
  QWidget* widget() const noexcept;

 private:
  void turnOn(TData&);
  void turnOff(TData&);
  void toggle(TData&);
  void follow();  // hands the state to the widget

  std::atomic<bool> on_{false};
  QPointer<QWidget> lamp_;
};

}  // namespace lotrix
