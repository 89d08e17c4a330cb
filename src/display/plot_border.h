#pragma once
// The border of a graph window: a raised double frame (the platform's dialog
// frame: a raised 2-pixel edge and 1 pixel of button face) around a sunken
// 2-pixel client edge. The client area is what lies inside.

#include <QPalette>
#include <QRect>

class QPainter;

namespace lotrix {

inline constexpr int kPlotDialogFrameWidth = 3;
inline constexpr int kPlotClientEdgeWidth = 2;
inline constexpr int kPlotBorderWidth = kPlotDialogFrameWidth + kPlotClientEdgeWidth;

// The client area of a window with the outer rectangle `outer`.
QRect plotClientRect(const QRect& outer);

// Draws the border into `outer`, leaving the client area untouched.
void drawPlotBorder(QPainter& painter, const QRect& outer, const QPalette& palette,
                    const QColor& face);

}  // namespace lotrix
