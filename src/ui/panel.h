#pragma once
// THIPanel: a flat panel in one colour. Its window border is a raised double
// frame (the dialog frame, 3 px) around a sunken edge (the client edge, 2 px).
// Inside that border it paints a one-pixel border in its own colour and,
// inside that, a one-pixel raised bevel: top and left in the mean of white
// and the panel colour, bottom and right in the mean of black and the panel
// colour. Controls placed on the panel take client() as their parent; their
// positions are measured from the inside of the window border.
//
//   THIPanel strip(parent, {.bounds = {.left = 10, .top = 21, .width = 363, .height = 39}});
//   THILabel caption(strip.client(), {...});

#include <QColor>
#include <QPointer>
#include <cstdint>

#include "bounds.h"
#include "colors.h"
#include "core/points.h"

class QWidget;

namespace lotrix {

struct PanelSettings {
  Bounds bounds = {.left = 0, .top = 0, .width = 185, .height = 41};
  std::uint32_t color = kColorButtonFace;
};

// The width of the window border on each side: dialog frame and client edge.
inline constexpr int kPanelBorderWidth = 5;

// The mean of two colours as the bevel takes it: per channel half of each
// value, rounded down, added.
QColor meanColor(const QColor& a, const QColor& b);

class THIPanel : NonCopyable {
 public:
  THIPanel(QWidget* parent, const PanelSettings& settings);
  ~THIPanel();

  // The whole panel, border included: its geometry is the designed one.
  QWidget* widget() const noexcept;
  // The client area inside the window border, the parent for the controls
  // on the panel.
  QWidget* client() const noexcept;

 private:
  QPointer<QWidget> frame_;
  QPointer<QWidget> client_;
};

}  // namespace lotrix
