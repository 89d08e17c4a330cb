#include "panel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "control_look.h"

namespace lotrix {
namespace {

// One-pixel lines along the top and left in `topLeft`, along the bottom and
// right in `bottomRight`, on the edge of `r`.
void drawEdge(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

// The window border: dialog frame (raised outer and inner edge, then one
// pixel of button face) and the sunken client edge.
class PanelFrame final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QPalette& pal = palette();
    QRect r = rect();
    drawEdge(painter, r, pal.color(QPalette::Midlight), pal.color(QPalette::Shadow));
    r.adjust(1, 1, -1, -1);
    drawEdge(painter, r, pal.color(QPalette::Light), pal.color(QPalette::Dark));
    r.adjust(1, 1, -1, -1);
    drawEdge(painter, r, pal.color(QPalette::Button), pal.color(QPalette::Button));
    r.adjust(1, 1, -1, -1);
    drawEdge(painter, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    r.adjust(1, 1, -1, -1);
    drawEdge(painter, r, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
  }
};

// The client area: a border in the panel colour, the bevel inside it and the
// panel colour filling the rest.
class PanelClient final : public QWidget {
 public:
  PanelClient(QWidget* parent, QColor color) : QWidget(parent), color_(color) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, color_);
    drawEdge(painter, r.adjusted(1, 1, -1, -1), meanColor(Qt::white, color_),
             meanColor(Qt::black, color_));
  }

 private:
  QColor color_;
};

}  // namespace

QColor meanColor(const QColor& a, const QColor& b) {
  return QColor(a.red() / 2 + b.red() / 2, a.green() / 2 + b.green() / 2,
                a.blue() / 2 + b.blue() / 2);
}

THIPanel::THIPanel(QWidget* parent, const PanelSettings& settings)
    : frame_(new PanelFrame(parent)) {
  const QColor color = toQColor(settings.color, frame_->palette());
  QPalette palette = frame_->palette();
  palette.setColor(QPalette::Window, color);
  frame_->setPalette(palette);
  frame_->setAutoFillBackground(true);
  placeControl(frame_, settings.bounds);

  client_ = new PanelClient(frame_, color);
  client_->setGeometry(frame_->rect().adjusted(kPanelBorderWidth, kPanelBorderWidth,
                                               -kPanelBorderWidth, -kPanelBorderWidth));
  frame_->show();
}

THIPanel::~THIPanel() { delete frame_.data(); }

QWidget* THIPanel::widget() const noexcept { return frame_.data(); }

QWidget* THIPanel::client() const noexcept { return client_.data(); }

}  // namespace lotrix
