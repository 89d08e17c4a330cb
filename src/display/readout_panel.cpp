/*
 * Turns geometry and captions into label and frame settings, and wires the two panel shapes.
 * Values enter through the inputs of `edit`; a single panel passes them straight to its label,
 * while a dual panel sends each through a two-way hub, to its label and to an output of `edit`.
 * All connections are made in the constructors.
 */
#include "display/readout_panel.h"

#include "core/cp1251.h"

namespace lotrix {

GroupBoxSettings readoutFrame(Bounds at, std::string_view caption, std::string_view face) {
  return {.bounds = at, .caption = caption, .font = {.face = face, .points = 8}};
}

LabelSettings readoutValue(Bounds at, int points, std::uint32_t color) {
  return {.bounds = at,
          .font = {.face = "Times New Roman"_cp, .points = points, .bold = true},
          .fontColor = color, .align = TextAlign::center, .staticEdge = true};
}

// The readout is created inside frame.client(), so `frame` has to stay declared before it.
SingleReadoutPanel::SingleReadoutPanel(QWidget* parent, const GroupBoxSettings& frameLook,
                                       const LabelSettings& readoutLook)
    : TClassMultiBase(edit), frame(parent, frameLook), readout(frame.client(), readoutLook) {
  nameElements({{frame, "frame"}, {readout, "readout"}});
  connect(edit.in(kValueIn), readout.doText);
  connect(edit.in(kLiveIn), readout.doEnabled);
}

// Both labels share one parent, so captionAt and valueAt are measured from the same origin.
DualReadoutPanel::Readout::Readout(QWidget* parent, const Line& line)
    : caption(parent, {.bounds = line.captionAt,
                       .text = line.caption,
                       .font = {.face = "Times New Roman"_cp, .points = 13},
                       .align = TextAlign::center}),
      value(parent, readoutValue(line.valueAt, 25, line.color)) {
  nameElements({{caption, "caption"}, {value, "value"}, {hub, "hub"}});
}

DualReadoutPanel::DualReadoutPanel(QWidget* parent, const GroupBoxSettings& frameLook,
                                   const Line& topLine, const Line& bottomLine)
    : TClassMultiBase(edit),
      frame(parent, frameLook),
      top(frame.client(), topLine),
      bottom(frame.client(), bottomLine) {
  nameElements({{frame, "frame"}, {top, "top"}, {bottom, "bottom"}, {liveHub, "liveHub"}});
  link(top, kTopIn, kTopOut, topLine.order);
  link(bottom, kBottomIn, kBottomOut, bottomLine.order);
  // One live mark has to enable or disable two labels, hence the hub.
  connect(edit.in(kLiveIn), liveHub.doEvent);
  connect(liveHub.out(0), top.value.doEnabled);
  connect(liveHub.out(1), bottom.value.doEnabled);
}

void DualReadoutPanel::link(Readout& readout, std::size_t in, std::size_t out, GraphOrder order) {
  connect(edit.in(in), readout.hub.doEvent);
  if (order == GraphOrder::beforeReadout) {
    connect(readout.hub.out(0), edit.out(out));
    connect(readout.hub.out(1), readout.value.doText);
  } else {
    connect(readout.hub.out(0), readout.value.doText);
    connect(readout.hub.out(1), edit.out(out));
  }
}

}  // namespace lotrix
