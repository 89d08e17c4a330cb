#include "label.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <vector>

#include "control_look.h"
#include "gui_thread.h"
#include "shaped_line.h"
#include "text.h"
#include "text_wrap.h"

namespace lotrix {
namespace {

// A QLabel that sets its text the way static text is drawn: at blanks
// wrapped, from the top edge, clipped to the inside of its edge.
//
// The text is laid out once per text, font and size, not at every paint. A
// text on one line (every readout value) is drawn from its shaped line
// (shaped_line.h), shaped once per font and text, rather than measured to
// wrap it, measured again to centre it and shaped a third time to draw it;
// other texts keep their wrapped lines and positions.
class StaticText final : public QLabel {
 public:
  StaticText(QWidget* parent, TextAlign align, bool autoSize)
      : QLabel(parent), align_(align), autoSize_(autoSize) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignTop | (align == TextAlign::center ? Qt::AlignHCenter : Qt::AlignLeft));
    setTextInteractionFlags(Qt::NoTextInteraction);
    // The paint fills its own background: Qt neither fills it first through
    // the style's background machinery nor paints what lies beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // The same text again changes nothing and repaints nothing.
  void showText(const QString& text) {
    if (text == this->text()) return;
    setText(text);
    layout_.reset();
    if (autoSize_) fitToText();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QRect area = contentsRect();
    // A new text repaints only the inside of the edge.
    painter.fillRect(event->rect(), palette().brush(backgroundRole()));
    if (!area.contains(event->rect())) drawEdge(painter);
    if (!layout_) layout_ = layOut(area);
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    if (layout_->single) {
      layout_->single->layout.draw(&painter, layout_->singleAt);
      return;
    }
    for (const Line& line : layout_->lines) painter.drawText(line.at, line.text);
  }

  void resizeEvent(QResizeEvent* event) override {
    layout_.reset();
    QLabel::resizeEvent(event);
  }

  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange) layout_.reset();
    QLabel::changeEvent(event);
  }

 private:
  struct Line {
    QPoint at;  // the start of the baseline
    QString text;
  };
  struct Layout {
    std::shared_ptr<const ShapedLine> single;  // the text on one line, shaped
    QPointF singleAt;                          // where its layout is drawn from
    std::vector<Line> lines;                   // otherwise, the wrapped lines
  };

  // The thin sunken edge as four fills: the shadow along the top and left,
  // the light along the bottom and right, the pixels of the style's 1-pixel
  // sunken panel without its line drawing.
  void drawEdge(QPainter& painter) {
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

  // Control characters and the line and paragraph separators: a layout
  // would break lines at some of them.
  static bool breaksLines(QChar c) {
    return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
  }

  // The left end of a line `width` wide in `area`.
  int lineLeft(const QRect& area, int width) const {
    if (align_ == TextAlign::center) return area.left() + (area.width() - width) / 2;
    return area.left();
  }

  // A text without control characters that fits the width stands on one
  // line as it is; the rest goes through the line breaking. Either way the
  // lines start where drawText with the font's whole-pixel metrics puts them.
  std::unique_ptr<Layout> layOut(const QRect& area) const {
    auto layout = std::make_unique<Layout>();
    const QString& shown = text();
    const QFontMetrics metrics(font());
    if (shown.isEmpty()) return layout;
    if (std::none_of(shown.begin(), shown.end(), breaksLines)) {
      std::shared_ptr<const ShapedLine> single = shapedLine(shown, font());
      if (single->width <= area.width()) {
        // The layout puts the baseline at its own ascent; drawText at the
        // ascent in whole pixels.
        layout->singleAt = QPointF(lineLeft(area, single->width), area.top() + metrics.ascent() - single->ascent);
        layout->single = std::move(single);
        return layout;
      }
    }
    int y = area.top();
    for (const QString& line : wrapAtBlanks(shown, metrics, area.width())) {
      if (y > area.bottom()) break;
      layout->lines.push_back({QPoint(lineLeft(area, metrics.horizontalAdvance(line)), y + metrics.ascent()), line});
      y += metrics.height();
    }
    return layout;
  }

  void fitToText() {
    const int edge = frameWidth();
    resize(unwrappedTextSize(text(), QFontMetrics(font())) + QSize(2 * edge, 2 * edge));
  }

  const TextAlign align_;
  const bool autoSize_;
  std::unique_ptr<Layout> layout_;  // null until the next paint lays the text out
};

}  // namespace

THILabel::THILabel(QWidget* parent, const LabelSettings& settings) {
  auto* label = new StaticText(parent, settings.align, settings.autoSize);
  label_ = label;
  setControlFont(label, settings.font);
  setControlColors(label, settings.fontColor, QPalette::WindowText, settings.background,
                   QPalette::Window);
  // Disabled, only the text changes colour: the background stays.
  QPalette palette = label->palette();
  palette.setColor(QPalette::Disabled, QPalette::Window, palette.color(QPalette::Active, QPalette::Window));
  label->setPalette(palette);
  if (settings.staticEdge) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
  } else {
    label->setFrameStyle(QFrame::NoFrame);
  }
  label->setMargin(0);
  label->setIndent(0);
  placeControl(label, settings.bounds);
  // A label that keeps its size says so: a new text then asks its parent
  // for no new layout, which a readout would do at every value.
  if (!settings.autoSize) label->setFixedSize(label->size());
  if (!settings.text.empty()) label->showText(toQString(settings.text));
  label->show();
}

THILabel::~THILabel() { delete label_.data(); }

QLabel* THILabel::widget() const noexcept { return label_.data(); }

std::string THILabel::text() const { return label_ ? toCp1251(label_->text()) : std::string(); }

void THILabel::setTextInput(TData& data) {
  QLabel* label = label_.data();
  runOnGui(label, GuiState::text, [label, text = toQString(data.toStr())] {
    static_cast<StaticText*>(label)->showText(text);
  });
}

void THILabel::setEnabledInput(TData& data) {
  QLabel* label = label_.data();
  runOnGui(label, GuiState::enabled, [label, enable = enablesControl(data)] { label->setEnabled(enable); });
}

}  // namespace lotrix
