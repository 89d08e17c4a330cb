#include "static_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "shaped_line.h"
#include "text_wrap.h"

namespace lotrix {
namespace {

// What a screen reader asks of a static text: its role and its text, read
// when asked, never announced at each change.
class StaticTextAccessible final : public QAccessibleWidget {
 public:
  explicit StaticTextAccessible(StaticText* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name || t == QAccessible::Value) {
      const QString own = QAccessibleWidget::text(t);
      return own.isEmpty() ? static_cast<const StaticText*>(widget())->text() : own;
    }
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* staticTextAccessible(const QString&, QObject* object) {
  if (auto* text = dynamic_cast<StaticText*>(object)) return new StaticTextAccessible(text);
  return nullptr;
}

// Control characters and the line and paragraph separators: a layout
// would break lines at some of them.
bool breaksLines(QChar c) {
  return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

}  // namespace

struct StaticText::Layout {
  struct Line {
    QPoint at;  // the start of the baseline
    QString text;
  };
  std::shared_ptr<const ShapedLine> single;  // the text on one line, shaped
  QPointF singleAt;                          // where its layout is drawn from
  std::vector<Line> lines;                   // otherwise, the wrapped lines
};

StaticText::StaticText(QWidget* parent, TextAlign align, bool autoSize)
    : QFrame(parent), align_(align), autoSize_(autoSize) {
  [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(&staticTextAccessible), true);
  // The paint fills its own background: Qt neither fills it first through
  // the style's background machinery nor paints what lies beneath.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

StaticText::~StaticText() = default;

Qt::Alignment StaticText::alignment() const noexcept {
  return Qt::AlignTop | (align_ == TextAlign::center ? Qt::AlignHCenter : Qt::AlignLeft);
}

void StaticText::showText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  layout_.reset();
  if (autoSize_) {
    fitToText();
    updateGeometry();  // its size follows the text: a layout around it may follow too
  }
  update(contentsRect());
}

void StaticText::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = contentsRect();
  painter.fillRect(event->rect(), palette().brush(backgroundRole()));
  // A new text repaints only the inside of the edge.
  if (!area.contains(event->rect())) drawEdge(painter);
  if (!layout_) layout_ = layOut(area);
  painter.setClipRect(area);
  painter.setFont(font());
  painter.setPen(palette().color(foregroundRole()));
  if (layout_->single) {
    layout_->single->layout.draw(&painter, layout_->singleAt);
    return;
  }
  for (const Layout::Line& line : layout_->lines) painter.drawText(line.at, line.text);
}

void StaticText::resizeEvent(QResizeEvent* event) {
  layout_.reset();
  QFrame::resizeEvent(event);
}

void StaticText::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) layout_.reset();
  QFrame::changeEvent(event);
}

// The thin sunken edge as four fills: the shadow along the top and left,
// the light along the bottom and right, the pixels of the style's 1-pixel
// sunken panel without its line drawing.
void StaticText::drawEdge(QPainter& painter) {
  if (frameStyle() != (QFrame::Panel | QFrame::Sunken) || lineWidth() != 1) {
    drawFrame(&painter);
    return;
  }
  const QRect r = rect();
  if (r.isEmpty()) return;
  const QColor shadow = palette().color(QPalette::Dark);
  const QColor light = palette().color(QPalette::Light);
  painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), shadow);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), shadow);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), light);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height() - 1), light);
}

// The left end of a line `width` wide in `area`.
int StaticText::lineLeft(const QRect& area, int width) const {
  if (align_ == TextAlign::center) return area.left() + (area.width() - width) / 2;
  return area.left();
}

// A text without control characters that fits the width stands on one
// line as it is; the rest goes through the line breaking. Either way the
// lines start where drawText with the font's whole-pixel metrics puts them.
std::unique_ptr<StaticText::Layout> StaticText::layOut(const QRect& area) const {
  auto layout = std::make_unique<Layout>();
  const QFontMetrics metrics(font());
  if (text_.isEmpty()) return layout;
  if (std::none_of(text_.begin(), text_.end(), breaksLines)) {
    std::shared_ptr<const ShapedLine> single = shapedLine(text_, font());
    if (single->width <= area.width()) {
      // The layout puts the baseline at its own ascent; drawText at the
      // ascent in whole pixels.
      layout->singleAt = QPointF(lineLeft(area, single->width), area.top() + metrics.ascent() - single->ascent);
      layout->single = std::move(single);
      return layout;
    }
  }
  int y = area.top();
  for (const QString& line : wrapAtBlanks(text_, metrics, area.width())) {
    if (y > area.bottom()) break;
    layout->lines.push_back({QPoint(lineLeft(area, metrics.horizontalAdvance(line)), y + metrics.ascent()), line});
    y += metrics.height();
  }
  return layout;
}

void StaticText::fitToText() {
  const int edge = frameWidth();
  resize(unwrappedTextSize(text_, QFontMetrics(font())) + QSize(2 * edge, 2 * edge));
}

}  // namespace lotrix
