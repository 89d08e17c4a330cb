#pragma once
// The scale font of a graph. It is given by its character-cell
// height in pixels (8); its face is a bitmap face whose smallest size is 8
// points (a 13-pixel cell at 96 DPI), and the system's font mapper does not
// scale a bitmap face down: asked for a smaller cell it gives that smallest
// size. So the labels are 8-point text like the window's other small texts,
// sized by the window's rule for points (ui/fonts.h). Drawn without
// antialiasing, so that the labels have the exact colour of the setting.

#include <QFont>

#include "plot_settings.h"

namespace lotrix {

inline constexpr int kPlotLabelSmallestPoints = 8;

// The largest point size, from the smallest size of the face up, whose cell
// at `dpi` is at most wanted.cellHeight pixels high; the smallest size when
// even that one is higher.
QFont plotLabelFont(const PlotFont& wanted, int dpi);

}  // namespace lotrix
