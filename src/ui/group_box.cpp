/*
 * Builds and shows a QGroupBox in the constructor and deletes it in the destructor, unless its
 * parent has done so first.
 */
#include "group_box.h"

#include <QGroupBox>

#include "control_look.h"
#include "text.h"

namespace lotrix {

THIGroupBox::THIGroupBox(QWidget* parent, const GroupBoxSettings& settings)
    : box_(new QGroupBox(parent)) {
  box_->setTitle(toQString(settings.caption));
  setControlFont(box_, settings.font);
  setControlColors(box_, settings.fontColor, QPalette::WindowText, settings.background,
                   QPalette::Window);
  // Has Qt fill the box with the Window role, which was set to the background just above.
  box_->setAutoFillBackground(true);
  box_->setFlat(false);
  placeControl(box_, settings.bounds);
  box_->show();
}

THIGroupBox::~THIGroupBox() { delete box_.data(); }

QWidget* THIGroupBox::widget() const noexcept { return box_.data(); }

}  // namespace lotrix
