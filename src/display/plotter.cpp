/*
 * Shows a graph in a window and keeps its picture in step with the lines. A stored sample leads
 * through invalidate() to updateCanvas() on the GUI thread, which copies new samples into kept_,
 * has canvas_ draw them and asks for a repaint of the changed part; paint() then copies the canvas
 * surface to the window. lines_ and kept_ run in parallel, index by index, so they must grow and
 * shrink together.
 */
#include "plotter.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <limits>

#include "plot_border.h"
#include "plot_render.h"
#include "ui/fonts.h"
#include "ui/gui_thread.h"
#include "ui/hint_manager.h"

namespace lotrix {

// Passes paint and palette events on to the graph through a plain pointer. The graph deletes the
// window in its own destructor, so the window does not outlive its owner.
class THIPlotter::Window final : public QWidget {
 public:
  Window(THIPlotter* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    // Every paint covers what it is asked for: border and copied surface.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override { owner_->paint(*this, event->rect()); }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::PaletteChange) owner_->lookChanged();
    QWidget::changeEvent(event);
  }

 private:
  THIPlotter* const owner_;
};

THIPlotter::THIPlotter(QWidget* parent, const PlotterSettings& settings)
    : settings_(settings),
      hint_(settings.hint),
      labelFace_(settings.labelFont.face),
      window_(new Window(this, parent)) {
  // The string views in settings_ are pointed at the graph's own members, so that they do not
  // depend on the caller's text.
  settings_.hint = hint_;
  settings_.labelFont.face = labelFace_;
  windowForThreads_ = window_.data();
  look_ = makePlotLook(settings_, window_->palette(), screenDpiY());
  const Bounds& at = settings.bounds;
  window_->setGeometry(at.left, at.top, at.width, at.height);
  if (!hint_.empty()) THIHintManager::setHint(window_, hint_);
  if (parent) window_->show();  // shown with its parent
}

THIPlotter::~THIPlotter() {
  // The lines are not owned. With its pointer cleared, a line that outlives the graph no longer
  // calls invalidate() or detach() on it.
  for (THIPlotLines* line : lines_)
    line->attachTo(nullptr, std::numeric_limits<double>::infinity());
  lines_.clear();
  delete window_.data();  // unless its parent has taken it along already
}

QWidget* THIPlotter::widget() const noexcept { return window_.data(); }

void THIPlotter::attach(THIPlotLines& line) {
  // A line belongs to one graph at a time. Attaching it to the same graph again detaches it too,
  // so it moves to the end of the drawing order instead of appearing twice.
  if (THIPlotter* previous = line.plotter_.load()) previous->detach(line);
  lines_.push_back(&line);
  kept_.emplace_back();
  line.attachTo(this, storeLimit());
  canvas_.forgetLines();
  if (window_) window_->update();
}

void THIPlotter::detach(THIPlotLines& line) {
  const auto at = std::find(lines_.begin(), lines_.end(), &line);
  if (at != lines_.end()) {
    // kept_ goes first because the index comes from `at`, which the erase on lines_ invalidates.
    kept_.erase(kept_.begin() + (at - lines_.begin()));
    lines_.erase(at);
  }
  line.attachTo(nullptr, std::numeric_limits<double>::infinity());
  canvas_.forgetLines();
  if (window_) window_->update();
}

// With x.max = 500 and a fixed value axis the limit is 500: a line with step 1 stores x from 0 to
// 501 and then stops.
double THIPlotter::storeLimit() const noexcept {
  const PlotRange& x = settings_.xRange;
  const PlotRange& y = settings_.yRange;
  // Automatic bounds follow every stored sample, so then all must stay.
  if (x.max == 0.0 || y.min == 0.0 || y.max == 0.0) {
    return std::numeric_limits<double>::infinity();
  }
  // The rightmost visible x is the larger end of the sample axis; an
  // automatic lower end is at most 0, where every line starts.
  return std::max(x.max, x.min != 0.0 ? x.min : 0.0);
}

// Must be called with no line's lock held: on the GUI thread updateCanvas() runs at once and takes
// each line's mutex, which is not recursive.
void THIPlotter::invalidate() {
  if (onGuiThread()) {
    updateCanvas();
    return;
  }
  // One waiting update at a time: appends that come before it has run are
  // drawn by it, since it reads the samples when it runs.
  runOnGui(windowForThreads_, GuiState::repaint, [this] { updateCanvas(); });
}

void THIPlotter::lookChanged() {
  if (!window_) return;
  look_ = makePlotLook(settings_, window_->palette(), screenDpiY());
  window_->update();
}

double THIPlotter::scale() const { return window_ ? window_->devicePixelRatioF() : 1.0; }

void THIPlotter::setReference(std::vector<ReferenceLine> lines) {
  reference_ = std::move(lines);
  canvas_.forgetLines();
  if (window_) window_->update();
}

std::vector<PlotLineView> THIPlotter::referenceViews(const QPalette& palette) const {
  std::vector<PlotLineView> views;
  for (const ReferenceLine& line : reference_) {
    views.push_back({referenceLineColor(plotColor(line.color, palette), look_.background), line.samples, true});
  }
  return views;
}

// Copies all samples and leaves kept_ and canvas_ alone. The live lines' views point into
// snap.samples, so they hold only while those vectors do.
THIPlotter::Snapshot THIPlotter::snapshot(const QPalette& palette) const {
  Snapshot snap;
  snap.samples.reserve(lines_.size());
  snap.views = referenceViews(palette);
  snap.views.reserve(reference_.size() + lines_.size());
  for (const THIPlotLines* line : lines_) {
    snap.samples.push_back(line->samples());
    snap.views.push_back({plotColor(line->color(), palette), snap.samples.back()});
  }
  return snap;
}

// The views point into reference_ and kept_ and hold until either changes. Reference lines come
// first, so the live lines are drawn over them.
std::vector<PlotLineView> THIPlotter::keptViews(const QPalette& palette) {
  std::vector<PlotLineView> views = referenceViews(palette);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // The new start's samples may already outnumber the old ones drawn.
    if (!lines_[i]->copyNewSamples(kept_[i])) canvas_.forgetLines();
    views.push_back({plotColor(lines_[i]->color(), palette), kept_[i].samples});
  }
  return views;
}

void THIPlotter::clear(TData&) {
  for (THIPlotLines* line : lines_) line->startAfresh();
  invalidate();
}

QImage THIPlotter::render(double scale) const {
  const QSize size = window_ ? window_->size() : QSize(1, 1);
  QImage surface(plotSurfaceSize(size, scale), QImage::Format_RGB32);
  const Snapshot snap = snapshot(window_ ? window_->palette() : QPalette());
  renderPlot(surface, look_, snap.views, scale);
  return surface;
}

void THIPlotter::updateCanvas() {
  if (!window_) return;
  const std::vector<PlotLineView> views = keptViews(window_->palette());
  const double s = scale();
  const QRect changed = canvas_.update(window_->size(), s, look_, views);
  if (changed.isEmpty()) return;
  // From surface pixels to the window's, where the surface's corner lies on
  // the client area's.
  const QRect client = plotClientRect(window_->rect());
  const QRectF inWindow(changed.x() / s, changed.y() / s, changed.width() / s, changed.height() / s);
  // Rounded outward so that partly covered window pixels are repainted too: at s = 2 a change from
  // surface column 5 to 9 spans 2.5 to 4.5 and becomes columns 2 to 4, before the shift to the
  // client's corner.
  const QRect dirty = inWindow.toAlignedRect().translated(client.topLeft()).intersected(client);
  if (!dirty.isEmpty()) window_->update(dirty);
}

void THIPlotter::paint(QWidget& window, const QRect& exposed) {
  const QRect outer = window.rect();
  const double s = scale();
  // Brought up to date before copying, since size, scale or look may have changed without a call
  // to updateCanvas().
  canvas_.update(outer.size(), s, look_, keptViews(window.palette()));

  QPainter painter(&window);
  const QRect client = plotClientRect(outer);
  if (!client.contains(exposed)) drawPlotBorder(painter, outer, window.palette(), look_.background);
  const QRect shown = client.intersected(exposed);
  if (shown.isEmpty()) return;
  const QImage& surface = canvas_.surface();
  painter.setClipRect(shown);
  // Dividing by s maps one surface pixel to one device pixel: 300 surface columns at s = 1.5 take
  // 200 window units. The clip keeps the image off the border.
  painter.drawImage(QRectF(client.topLeft(), QSizeF(surface.size()) / s), surface);
}

}  // namespace lotrix
