#pragma once
// What the readout panels of the control panel share, so that each panel
// states only its geometry, colours and captions: the look of a group frame,
// of a caption and of a value readout, and the two shapes of panel built
// from them.
//
// SingleReadoutPanel: a group frame with one value readout (the mode and
// the active profile panels).
//
//   in(0)   kValueIn    the value's text: the readout shows it.
//   in(1)   kLiveIn     the integer 1: the value shown is live; 0: it is
//                       stale (no connection since), drawn in the
//                       disabled-text colour.
//
// DualReadoutPanel: a group frame with two captioned value readouts, one
// above the other, each value handed on unchanged to a graph line (the
// temperature and the power panels).
//
//   in(0)   kTopIn      the top readout's value: the readout shows it and
//                       out(0) fires, in the order of its GraphOrder.
//   in(1)   kBottomIn   the same for the bottom readout and out(1).
//   in(2)   kLiveIn     both readouts, as the single panel's kLiveIn.
//   out(0)  kTopOut     the value of in(0)
//   out(1)  kBottomOut  the value of in(1)
//
// Each effect of an input gets its own copy of the value.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/hub.h"
#include "core/multi.h"
#include "ui/bounds.h"
#include "ui/group_box.h"
#include "ui/label.h"

class QWidget;

namespace lotrix {

// A group frame: its caption (trailing blanks kept) at 8 points in `face`.
GroupBoxSettings readoutFrame(Bounds at, std::string_view caption, std::string_view face);

// A value readout: Times New Roman, bold, centred, on a static edge.
LabelSettings readoutValue(Bounds at, int points, std::uint32_t color = 0);

class SingleReadoutPanel : public TClassMultiBase {
 public:
  enum Inputs : std::size_t { kValueIn, kLiveIn, kInputCount };
  enum Outputs : std::size_t { kOutputCount };
  enum DataPoints : std::size_t { kDataCount };
  // The designed value input, and the live mark.
  static_assert(kInputCount == 2 && kOutputCount == 0 && kDataCount == 0);

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  THIGroupBox frame;
  THILabel readout;

 protected:
  // `parent` is the control panel frame's client area.
  SingleReadoutPanel(QWidget* parent, const GroupBoxSettings& frameLook,
                     const LabelSettings& readoutLook);
  ~SingleReadoutPanel() = default;
};

// Whether a value reaches the graph before or after its readout shows it.
enum class GraphOrder { afterReadout, beforeReadout };

class DualReadoutPanel : public TClassMultiBase {
 public:
  // One captioned readout of the panel.
  struct Line {
    Bounds captionAt;
    std::string_view caption;  // Windows-1251
    Bounds valueAt;
    std::uint32_t color = 0;  // of the value
    GraphOrder order = GraphOrder::afterReadout;
  };

  enum Inputs : std::size_t { kTopIn, kBottomIn, kLiveIn, kInputCount };
  enum Outputs : std::size_t { kTopOut, kBottomOut, kOutputCount };
  enum DataPoints : std::size_t { kDataCount };
  // The designed points, and the live mark.
  static_assert(kInputCount == 3 && kOutputCount == 2 && kDataCount == 0);

  THIEditMulti edit{kInputCount, kOutputCount, kDataCount};

  // A caption (Times New Roman 13, centred) over a value readout (25 points).
  struct Readout {
    Readout(QWidget* parent, const Line& line);
    THILabel caption;
    THILabel value;
    THIHub hub{2};
  };

  THIGroupBox frame;
  Readout top;
  Readout bottom;
  THIHub liveHub{2};  // the live mark, to both readouts

 protected:
  // `parent` is the control panel frame's client area.
  DualReadoutPanel(QWidget* parent, const GroupBoxSettings& frameLook, const Line& topLine,
                   const Line& bottomLine);
  ~DualReadoutPanel() = default;

 private:
  void link(Readout& readout, std::size_t in, std::size_t out, GraphOrder order);
};

}  // namespace lotrix
