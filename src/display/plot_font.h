#pragma once
// The scale font of a graph: given by its character-cell height in pixels
// (ascent plus descent), not by its em size, and drawn without antialiasing
// so that the labels have the exact colour of the setting.

#include <QFont>

#include "plot_settings.h"

namespace lotrix {

// The largest pixel size of the face whose cell is at most wanted.cellHeight
// pixels high (1 pixel when even that is too high).
QFont cellHeightFont(const PlotFont& wanted);

}  // namespace lotrix
