#pragma once
// StaticText: the widget of a label (THILabel). Static text as the design
// draws it: wrapped at blanks, from the top edge, aligned left or centred,
// clipped to the inside of its edge, an ampersand shown as it is.
//
// A frame of its own rather than a QLabel: a new text changes the text and
// repaints the inside of the edge, nothing else. It sends no accessibility
// event and asks for no new geometry at each value, which a readout would
// do several times a second; a screen reader still reads the text when it
// asks for it (the widget's accessible name and value are its text). It
// paints its own background and, where a paint reaches it, its edge.
//
// The text is laid out once per text, font and size, not at every paint. A
// text on one line (every readout value) is drawn from its shaped line
// (shaped_line.h), shaped once per font and text, rather than measured to
// wrap it, measured again to centre it and shaped a third time to draw it;
// other texts keep their wrapped lines and positions.
//
// Threads: GUI thread.

#include <QFrame>
#include <QString>
#include <memory>

namespace lotrix {

enum class TextAlign { left, center };

class StaticText final : public QFrame {
 public:
  // With autoSize the widget takes the size of its text (unwrapped, plus its
  // edge) whenever the text is set.
  StaticText(QWidget* parent, TextAlign align, bool autoSize);
  ~StaticText() override;

  // The same text again changes nothing and repaints nothing.
  void showText(const QString& text);
  const QString& text() const noexcept { return text_; }
  // Qt::AlignTop with Qt::AlignLeft or Qt::AlignHCenter.
  Qt::Alignment alignment() const noexcept;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Layout;

  void drawEdge(QPainter& painter);
  int lineLeft(const QRect& area, int width) const;
  std::unique_ptr<Layout> layOut(const QRect& area) const;
  void fitToText();

  const TextAlign align_;
  const bool autoSize_;
  QString text_;
  std::unique_ptr<Layout> layout_;  // null until the next paint lays the text out
};

}  // namespace lotrix
