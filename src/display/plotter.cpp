#include "plotter.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <limits>

#include "plot_border.h"
#include "plot_render.h"
#include "ui/gui_thread.h"
#include "ui/hint_manager.h"

namespace lotrix {

class THIPlotter::Window final : public QWidget {
 public:
  Window(THIPlotter* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    // Every paint covers the whole window: border and copied surface.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    (void)event;
    owner_->paint(*this);
  }

 private:
  THIPlotter* const owner_;
};

THIPlotter::THIPlotter(QWidget* parent, const PlotterSettings& settings)
    : settings_(settings),
      hint_(settings.hint),
      labelFace_(settings.labelFont.face),
      window_(new Window(this, parent)) {
  settings_.hint = hint_;
  settings_.labelFont.face = labelFace_;
  windowForThreads_ = window_.data();
  window_->setGeometry(settings.left, settings.top, settings.width, settings.height);
  if (!hint_.empty()) THIHintManager::setHint(window_, hint_);
  if (parent) window_->show();  // shown with its parent
}

THIPlotter::~THIPlotter() {
  for (THIPlotLines* line : lines_)
    line->attachTo(nullptr, std::numeric_limits<double>::infinity());
  lines_.clear();
  delete window_.data();  // unless its parent has taken it along already
}

QWidget* THIPlotter::widget() const noexcept { return window_.data(); }

void THIPlotter::attach(THIPlotLines& line) {
  if (THIPlotter* previous = line.plotter_.load()) previous->detach(line);
  lines_.push_back(&line);
  line.attachTo(this, storeLimit());
  if (window_) window_->update();
}

void THIPlotter::detach(THIPlotLines& line) {
  std::erase(lines_, &line);
  line.attachTo(nullptr, std::numeric_limits<double>::infinity());
  if (window_) window_->update();
}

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

void THIPlotter::invalidate() {
  if (onGuiThread()) {
    if (window_) window_->update();
    return;
  }
  // One waiting repaint at a time: appends that come before it has run are
  // drawn by it, since the paint reads the samples when it happens.
  runOnGui(windowForThreads_, GuiState::repaint, [this] {
    if (window_) window_->update();
  });
}

QImage THIPlotter::render() const {
  const QSize size = window_ ? window_->size() : QSize(1, 1);
  QImage surface(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  renderInto(surface);
  return surface;
}

void THIPlotter::renderInto(QImage& surface) const {
  const QPalette palette = window_ ? window_->palette() : QPalette();
  const PlotLook look = makePlotLook(settings_, palette);
  // Copies taken under each line's lock: appends go on while this draws.
  std::vector<std::vector<PlotSample>> samples;
  std::vector<PlotLineView> views;
  samples.reserve(lines_.size());
  views.reserve(lines_.size());
  for (const THIPlotLines* line : lines_) {
    samples.push_back(line->samples());
    views.push_back({plotColor(line->color(), palette), samples.back()});
  }
  renderPlot(surface, look, views);
}

void THIPlotter::paint(QWidget& window) {
  const QRect outer = window.rect();
  const QSize size = outer.size().expandedTo(QSize(1, 1));
  if (surface_.size() != size) surface_ = QImage(size, QImage::Format_RGB32);
  renderInto(surface_);

  QPainter painter(&window);
  drawPlotBorder(painter, outer, window.palette(),
                 plotColor(settings_.background, window.palette()));
  const QRect client = plotClientRect(outer);
  if (client.isEmpty()) return;
  painter.setClipRect(client);
  painter.drawImage(client.topLeft(), surface_);
}

}  // namespace lotrix
