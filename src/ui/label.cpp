#include "label.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include "control_look.h"
#include "gui_thread.h"
#include "text.h"
#include "text_wrap.h"

namespace lotrix {
namespace {

// A QLabel that sets its text the way static text is drawn: at blanks
// wrapped, from the top edge, clipped to the inside of its edge.
class StaticText final : public QLabel {
 public:
  StaticText(QWidget* parent, TextAlign align, bool autoSize)
      : QLabel(parent), align_(align), autoSize_(autoSize) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignTop | (align == TextAlign::center ? Qt::AlignHCenter : Qt::AlignLeft));
    setTextInteractionFlags(Qt::NoTextInteraction);
  }

  // The same text again changes nothing and repaints nothing.
  void showText(const QString& text) {
    if (text == this->text()) return;
    setText(text);
    if (autoSize_) fitToText();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QFontMetrics metrics(font());
    int y = area.top();
    for (const QString& line : wrapAtBlanks(text(), metrics, area.width())) {
      if (y > area.bottom()) break;
      int x = area.left();
      if (align_ == TextAlign::center) x += (area.width() - metrics.horizontalAdvance(line)) / 2;
      painter.drawText(x, y + metrics.ascent(), line);
      y += metrics.height();
    }
  }

 private:
  void fitToText() {
    const int edge = frameWidth();
    resize(unwrappedTextSize(text(), QFontMetrics(font())) + QSize(2 * edge, 2 * edge));
  }

  const TextAlign align_;
  const bool autoSize_;
};

}  // namespace

THILabel::THILabel(QWidget* parent, const LabelSettings& settings) {
  auto* label = new StaticText(parent, settings.align, settings.autoSize);
  label_ = label;
  setControlFont(label, settings.font);
  setControlColors(label, settings.fontColor, QPalette::WindowText, settings.background,
                   QPalette::Window);
  label->setAutoFillBackground(true);
  if (settings.staticEdge) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
  } else {
    label->setFrameStyle(QFrame::NoFrame);
  }
  label->setMargin(0);
  label->setIndent(0);
  placeControl(label, settings.bounds);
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

}  // namespace lotrix
