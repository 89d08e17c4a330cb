/*
 * Builds a StaticText from the settings, then passes later text and enabled changes to it through
 * runOnGui. Edge and font are set before the first text, because an auto-sized label measures
 * itself with both. The inputs convert their data on the calling thread, so the work handed over
 * carries its own value and does not refer to the caller's TData.
 */
#include "label.h"

#include "control_look.h"
#include "gui_thread.h"
#include "static_text.h"
#include "text.h"

namespace lotrix {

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
  placeControl(label, settings.bounds);
  // A label that keeps its size says so to any layout around it.
  if (!settings.autoSize) label->setFixedSize(label->size());
  // With autoSize this replaces the designed size: a text of 50 by 15 with the 1 px edge makes the
  // label 52 by 17.
  if (!settings.text.empty()) label->showText(toQString(settings.text));
  label->show();
}

// If the parent has already deleted the label, the QPointer is null and the delete does nothing.
THILabel::~THILabel() { delete label_.data(); }

StaticText* THILabel::widget() const noexcept { return label_.data(); }

std::string THILabel::text() const { return label_ ? toCp1251(label_->text()) : std::string(); }

void THILabel::setTextInput(TData& data) {
  StaticText* label = label_.data();
  runOnGui(label, GuiState::text, [label, text = toQString(data.toStr())] { label->showText(text); });
}

void THILabel::setEnabledInput(TData& data) {
  StaticText* label = label_.data();
  runOnGui(label, GuiState::enabled, [label, enable = enablesControl(data)] { label->setEnabled(enable); });
}

}  // namespace lotrix
