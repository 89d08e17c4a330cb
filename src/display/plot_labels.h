#pragma once
// The scale labels of one axis of a graph, as drawn: text, place and the
// pixels its glyphs cover. Labels that would touch a neighbour at the present
// size do not all stay: every second one is left out (the first stays), and
// again, until no two neighbours touch; the grid is not affected.
//
// "Touch" is what makes two labels read as one: on the sample axis the
// labels stand on one line, and they read as separate numbers only when at
// least a blank's width lies between their glyphs (the digits of one label
// stand closer); on the value axis they stand one above another and need a
// free row between them.
//
//   std::vector<PlotLabel> labels = ...;  // in order along the axis
//   thinOutTouchingLabels(labels, metrics.horizontalAdvance(' '));

#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace lotrix {

struct PlotLabel {
  QPoint topLeft;  // of the text's line box
  QString text;
  QRect ink;       // the pixels its glyphs cover, in the same coordinates
};

// A label whose line box has its top-left corner at `topLeft`.
PlotLabel makePlotLabel(QPoint topLeft, QString text, const QFontMetrics& metrics);

// `labels` in their order along the axis; `minimumGap` is the count of free
// pixels that must lie between the glyphs of neighbours, horizontally and
// vertically (labels one beside another are apart horizontally, labels one
// above another vertically).
void thinOutTouchingLabels(std::vector<PlotLabel>& labels, int minimumGap);

}  // namespace lotrix
