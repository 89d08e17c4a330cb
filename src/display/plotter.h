#pragma once
// THIPlotter: the graph element. A child window of the given parent that
// draws its attached lines (THIPlotLines) against the running number of
// their samples, over a dotted grid with scale labels, inside a plot frame.
// The graph is drawn onto an off-screen image as large as the window's outer
// rectangle (at the screen's device pixel ratio) and copied, in one step, to
// the client area inside the window's border; the strips of the image as
// wide as the border's two sides at the right and at the bottom are not
// shown.
//
// The image is kept between paints (PlotCanvas): its static part is drawn
// once per size, and new samples add their segments to it and repaint only
// the rectangle they changed. What it shows is at every paint what a full
// render of all samples would show, pixel for pixel.
//
// Mouse zoom and pan are not offered: mouse actions on the graph change
// nothing.
//
// doClear starts the graph afresh: every attached line drops its samples
// and numbers its next one 0; axes, grid and labels stay as they are.
//
// Built, attached to and destroyed on the GUI thread. The lines' appends
// and doClear may come from any thread; a line asks for a repaint through
// invalidate(), which is safe from any thread. The threads that feed or
// clear the graph start after its lines are attached and stop before the
// graph goes.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/points.h"
#include "plot_canvas.h"
#include "plot_lines.h"
#include "plot_settings.h"

namespace lotrix {

class THIPlotter : NonCopyable {
 public:
  THIPlotter(QWidget* parent, const PlotterSettings& settings);
  // Leaves the lines still attached unattached.
  ~THIPlotter();

  // Starts every attached line afresh and asks for a repaint.
  Input doClear = input<&THIPlotter::clear>(this, "doClear");

  // The graph's window: outer rectangle, border included.
  QWidget* widget() const noexcept;

  // Adds a line; lines are drawn in the order of their attachment, later
  // ones over earlier ones. A line belongs to one graph at a time.
  void attach(THIPlotLines& line);

  // A reference run's line: drawn under every attached line, in a lighter
  // shade of `color` (referenceLineColor) and one device pixel wide, its
  // samples as given; doClear leaves it. GUI thread.
  struct ReferenceLine {
    std::uint32_t color = 0;  // 0x00BBGGRR or a system colour, as a line's
    std::vector<PlotSample> samples;
  };
  // Puts these in place of the reference lines shown (none: no reference)
  // and asks for a repaint.
  void setReference(std::vector<ReferenceLine> lines);

  // The drawing surface as the next paint draws it, at the window's present
  // size (at least 1 x 1 pixel), rendered afresh from all samples at device
  // pixel ratio `scale`.
  QImage render(double scale = 1.0) const;

  // The settings it was built with (the hint and the face pointing into
  // this graph).
  const PlotterSettings& settings() const noexcept { return settings_; }

  // The hint (Windows-1251), shown by the shared hint service.
  const std::string& hint() const noexcept { return hint_; }

  // Asks for a repaint of the whole graph; safe from any thread. Requests
  // from other threads made while one is still waiting join that one.
  void invalidate();

  // The x past which, after the first such sample, no sample of a line can
  // be seen with the present ranges (infinity when the ranges follow the
  // samples).
  double storeLimit() const noexcept;

 private:
  class Window;
  friend class THIPlotLines;

  void clear(TData&);
  void detach(THIPlotLines& line);
  void paint(QWidget& window, const QRect& exposed);
  // Brings the canvas up to the samples and asks for a repaint of what
  // changed.
  void updateCanvas();
  void lookChanged();

  // Copies of the lines' samples, taken under each line's lock, and the
  // views of them for drawing.
  struct Snapshot {
    std::vector<std::vector<PlotSample>> samples;
    std::vector<PlotLineView> views;
  };
  Snapshot snapshot(const QPalette& palette) const;
  // The views of the kept copies of the lines' samples, brought up to date
  // first: only the samples stored since the last update are copied. A line
  // that has started afresh since has the canvas draw all lines again.
  std::vector<PlotLineView> keptViews(const QPalette& palette);
  // The views of the reference lines, the first to draw.
  std::vector<PlotLineView> referenceViews(const QPalette& palette) const;
  double scale() const;

  PlotterSettings settings_;
  const std::string hint_;
  const std::string labelFace_;  // the font settings point into this
  QPointer<Window> window_;
  // The window as other threads name it for a queued repaint; they run only
  // while the graph, and with it its window, exists.
  Window* windowForThreads_ = nullptr;
  std::vector<THIPlotLines*> lines_;
  std::vector<PlotLineCopy> kept_;  // per line: its samples as last drawn (GUI thread)
  std::vector<ReferenceLine> reference_;  // GUI thread
  PlotLook look_;
  PlotCanvas canvas_;
};

}  // namespace lotrix
