/*
 * Builds a strip of four labels and changes them from inputs that may run on other threads. An
 * input copies its text on the calling thread and hands the change to the GUI thread through
 * runOnGui. Log and review remember a state and a failure, so that clearing the failure brings the
 * state back; show() picks between them and share() then sets the log's minimum width.
 */
#include "status_line.h"

#include <QFrame>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <functional>
#include <utility>

#include "control_look.h"
#include "core/cp1251.h"
#include "gui_thread.h"

namespace lotrix {
namespace {

// One part of the line: plain text on a thin sunken edge, cut where it
// does not fit, never widening the window.
QLabel* makePart(QWidget* strip, Qt::Alignment alignment) {
  auto* part = new QLabel(strip);
  // Words that look like markup are shown as written.
  part->setTextFormat(Qt::PlainText);
  part->setAlignment(alignment | Qt::AlignVCenter);
  part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  part->setLineWidth(1);
  part->setContentsMargins(3, 0, 3, 0);
  part->setMinimumWidth(0);
  // Ignored keeps the text's length out of the layout, so the stretch factors alone divide the
  // strip until share() sets a minimum.
  part->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return part;
}

// Calls `resized` each time its widget's size changes.
class ResizeWatch final : public QObject {
 public:
  // The watch is a child of the widget it filters and is deleted with it.
  ResizeWatch(QWidget* widget, std::function<void()> resized) : QObject(widget), resized_(std::move(resized)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) resized_();
    // False lets the event go on to the widget; true would swallow it.
    return false;
  }

 private:
  std::function<void()> resized_;
};

}  // namespace

StatusLine::StatusLine(QWidget* window, std::string_view connection) : strip_(new QWidget(window)) {
  QWidget* strip = strip_.data();
  setControlFont(strip, {.face = "MS Sans Serif"_cp, .points = 8});
  strip->setFixedHeight(kHeight);
  auto* layout = new QHBoxLayout(strip);
  // Of kHeight's 20 pixels these margins leave the labels 17.
  layout->setContentsMargins(0, 2, 0, 1);
  layout->setSpacing(2);
  connection_ = makePart(strip, Qt::AlignLeft);
  review_ = makePart(strip, Qt::AlignLeft);
  log_ = makePart(strip, Qt::AlignLeft);
  alert_ = makePart(strip, Qt::AlignLeft);
  layout->addWidget(connection_, 1);
  layout->addWidget(review_, 2);
  layout->addWidget(alert_, 1);
  layout->addWidget(log_, 1);
  connection_->setText(QString::fromUtf8(connection.data(), static_cast<qsizetype>(connection.size())));
  // The layout gives hidden parts no room, so at first the connection fills the strip.
  review_->hide();
  log_->hide();
  alert_->hide();
  new ResizeWatch(strip, [this] { share(); });
  strip->show();
}

// The window, as parent, may have deleted the strip already; the QPointer is then null and the
// delete does nothing.
StatusLine::~StatusLine() { delete strip_.data(); }

QWidget* StatusLine::widget() const noexcept { return strip_.data(); }
QString StatusLine::connectionText() const { return connection_->text(); }
// isHidden() asks about the part itself, so the text is reported even while the window is not
// shown.
QString StatusLine::logText() const { return log_->isHidden() ? QString() : log_->text(); }
bool StatusLine::logFailing() const { return !logFailure_.isEmpty(); }
QString StatusLine::reviewText() const { return review_->isHidden() ? QString() : review_->text(); }
bool StatusLine::reviewFailing() const { return !reviewFailure_.isEmpty(); }
QString StatusLine::alertText() const { return alert_->isHidden() ? QString() : alert_->text(); }

void StatusLine::connectionInput(TData& data) {
  QLabel* part = connection_;
  runOnGui(part, GuiState::text, [part, text = QString::fromStdString(data.toStr())] { part->setText(text); });
}

void StatusLine::logInput(TData& data) {
  runOnGui(log_, GuiState::text, [this, text = QString::fromStdString(data.toStr())] {
    logState_ = text;
    show(log_, logState_, logFailure_);
  });
}

void StatusLine::logFailureInput(TData& data) {
  runOnGui(log_, GuiState::lit, [this, text = QString::fromStdString(data.toStr())] {
    logFailure_ = text;
    show(log_, logState_, logFailure_);
  });
}

void StatusLine::reviewInput(TData& data) {
  runOnGui(review_, GuiState::text, [this, text = QString::fromStdString(data.toStr())] {
    reviewState_ = text;
    show(review_, reviewState_, reviewFailure_);
  });
}

void StatusLine::reviewFailureInput(TData& data) {
  runOnGui(review_, GuiState::lit, [this, text = QString::fromStdString(data.toStr())] {
    reviewFailure_ = text;
    show(review_, reviewState_, reviewFailure_);
  });
}

void StatusLine::alertInput(TData& data) {
  // With no state to fall back on, an empty text hides the part.
  runOnGui(alert_, GuiState::text,
           [this, text = QString::fromStdString(data.toStr())] { show(alert_, QString(), text); });
}

void StatusLine::show(QLabel* part, const QString& state, const QString& failure) {
  const bool failing = !failure.isEmpty();
  const QString& text = failing ? failure : state;
  QPalette palette = part->palette();
  // The normal colour comes from the strip, since the part's own palette may still hold the red of
  // an earlier failure.
  palette.setColor(QPalette::WindowText, failing ? QColor(255, 0, 0) : strip_->palette().color(QPalette::WindowText));
  part->setPalette(palette);
  part->setText(text);
  part->setToolTip(text);
  part->setVisible(!text.isEmpty());
  // Comes after setText, because share() measures the log's current text.
  share();
}

void StatusLine::share() {
  // Halves; but a failure takes at least the room its words need, up to
  // three quarters of the line, so that why and how many show whole.
  const bool failing = !logFailure_.isEmpty();
  int logWidth = 0;
  if (failing) {
    const QMargins margins = log_->contentsMargins();
    // With margins of 3 a side and a frame of 1, words 200 pixels wide need 209; a strip of 240
    // caps that at 180.
    const int need = log_->fontMetrics().horizontalAdvance(log_->text()) + margins.left() + margins.right() +
                     2 * log_->frameWidth() + 1;
    logWidth = std::min(need, strip_->width() * 3 / 4);
  }
  // Zero without a failure, which gives the log back its plain stretch share.
  log_->setMinimumWidth(logWidth);
}

}  // namespace lotrix
