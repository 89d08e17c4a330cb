#include "button.h"

#include <QAbstractButton>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <vector>

#include "colors.h"
#include "control_look.h"
#include "gui_thread.h"
#include "hint_manager.h"
#include "text.h"

namespace lotrix {

namespace {

// Enter or Return on the focused button press it, as Windows does for the
// button that has the focus. Qt leaves them to a default button, and this
// button is never one.
class EnterPresses final : public QObject {
 public:
  explicit EnterPresses(QPushButton* button) : QObject(button), button_(button) {
    button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    if (!key->isAutoRepeat()) button_->click();
    return true;
  }

 private:
  QPushButton* const button_;
};

// A push button that keeps the faces the style has painted for it, so that
// STOP, which flips between enabled and disabled with the records, has its
// bevel and etched caption drawn by the style once per look, not at every
// flip. A face is kept per look (the style option's state and features,
// the size and pixel ratio, the caption, the pixel format painted on) and
// copied as it is; a change of font, palette, style or direction throws the
// faces away.
class FaceKeepingButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStyleOptionButton option;
    initStyleOption(&option);
    QPainter painter(this);
    const auto* target = dynamic_cast<const QImage*>(painter.paintEngine()->paintDevice());
    const Look look{option.state, option.features, option.rect.size(), devicePixelRatio(), option.text,
                    target ? target->format() : QImage::Format_ARGB32_Premultiplied};
    auto face = std::find_if(faces_.begin(), faces_.end(), [&look](const Face& f) { return f.look == look; });
    if (face == faces_.end()) {
      if (faces_.size() >= kMaxFaces) faces_.clear();
      faces_.push_back({look, paintFace(option, look)});
      face = faces_.end() - 1;
    }
    painter.drawImage(QPoint(0, 0), face->image);
  }

  void changeEvent(QEvent* event) override {
    switch (event->type()) {
      case QEvent::FontChange:
      case QEvent::PaletteChange:
      case QEvent::StyleChange:
      case QEvent::LayoutDirectionChange:
      case QEvent::LocaleChange:
      case QEvent::IconTextChange:
        faces_.clear();
        break;
      default:
        break;
    }
    QPushButton::changeEvent(event);
  }

 private:
  struct Look {
    QStyle::State state;
    QStyleOptionButton::ButtonFeatures features;
    QSize size;
    qreal pixelRatio;
    QString caption;
    QImage::Format format;
    bool operator==(const Look&) const = default;
  };
  struct Face {
    Look look;
    QImage image;
  };
  static constexpr std::size_t kMaxFaces = 8;

  // What the style paints for `option`, on an image as the widget's own
  // painting would be set up.
  QImage paintFace(const QStyleOptionButton& option, const Look& look) const {
    QImage image(look.size * look.pixelRatio, look.format);
    image.setDevicePixelRatio(look.pixelRatio);
    image.fill(palette().color(QPalette::Button));
    QPainter painter(&image);
    painter.setFont(QFont(font(), this));
    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    painter.setBackground(palette().brush(backgroundRole()));
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    return image;
  }

  std::vector<Face> faces_;
};

}  // namespace

THIButton::THIButton(QWidget* parent, const ButtonSettings& settings)
    : button_(new FaceKeepingButton(parent)), data_(settings.data) {
  button_->setText(toQString(settings.caption));
  button_->setAutoDefault(false);
  button_->setDefault(false);
  setControlFont(button_, settings.font);
  QPalette palette = button_->palette();
  const QColor text = toQColor(settings.fontColor, palette);
  palette.setColor(QPalette::Active, QPalette::ButtonText, text);
  palette.setColor(QPalette::Inactive, QPalette::ButtonText, text);
  button_->setPalette(palette);
  button_->setEnabled(settings.enabled);
  // The style's face covers every pixel of the button, in every state: what
  // lies under it (the process lamp under STOP) is not painted for a change
  // of the button, nor the button for a change of what lies under it.
  button_->setAttribute(Qt::WA_OpaquePaintEvent);
  placeControl(button_, settings.bounds);
  if (!settings.hint.empty()) THIHintManager::setHint(button_, settings.hint);
  QObject::connect(button_.data(), &QPushButton::clicked, button_.data(), [this] { clicked(); });
  new EnterPresses(button_);
  if (settings.windowKey != 0) {
    auto* shortcut = new QShortcut(QKeySequence(settings.windowKey), button_, nullptr, nullptr, Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QPushButton* button = button_.data();
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
      if (!button->isEnabled()) return;
      // The key pressed the button wherever the focus was: a Space or Enter
      // pressed next, to be sure, must not press the focused button (the
      // connect button, say) instead. The window takes the focus, as when
      // this button disables itself.
      QWidget* window = button->window();
      if (qobject_cast<QAbstractButton*>(window->focusWidget())) window->setFocus(Qt::OtherFocusReason);
      button->click();
    });
  }
  button_->show();
}

THIButton::~THIButton() { delete button_.data(); }

QPushButton* THIButton::widget() const noexcept { return button_.data(); }

void THIButton::setCaption(TData& data) {
  QPushButton* button = button_.data();
  runOnGui(button, GuiState::text, [button, text = toQString(data.toStr())] {
    if (button->text() != text) button->setText(text);
  });
}

void THIButton::setEnabled(TData& data) {
  QPushButton* button = button_.data();
  runOnGui(button, GuiState::enabled, [button, enable = enablesControl(data)] {
    // Qt hands the focus of a control it disables to the next one in the
    // tab order, where a second Space meant for this button (pressing again
    // to be sure) would press that one. The window takes it instead, where
    // Space and Enter press nothing.
    if (!enable && button->window()->focusWidget() == button) button->window()->setFocus(Qt::OtherFocusReason);
    button->setEnabled(enable);  // no change, no repaint, when it already is
  });
}

void THIButton::clicked() {
  TData value = data_;
  onClick.fire(value);
}

}  // namespace lotrix
