/*
 * Converts outer size limits to client limits on the form's window, and restores the saved limits
 * at the end. The destructor uses the window again, so the form must outlive this element.
 */
#include "min_max_size.h"

#include <QWidget>

#include "main_window.h"
#include "window_frame.h"

namespace lotrix {

THIMinMaxSize::THIMinMaxSize(THIMainForm& form, const MinMaxSettings& settings) : form_(form) {
  QWidget* window = form_.widget();
  previousMinimum_ = window->minimumSize();
  previousMaximum_ = window->maximumSize();

  QSize minimum = previousMinimum_;
  if (settings.minWidth != 0) minimum.setWidth(settings.minWidth - kFrameExtraWidth);
  if (settings.minHeight != 0) minimum.setHeight(settings.minHeight - kFrameExtraHeight);
  QSize maximum = previousMaximum_;
  if (settings.maxWidth != 0) maximum.setWidth(settings.maxWidth - kFrameExtraWidth);
  if (settings.maxHeight != 0) maximum.setHeight(settings.maxHeight - kFrameExtraHeight);

  // An outer limit smaller than the frame's share comes out negative above; it is raised to 0
  // here.
  window->setMinimumSize(minimum.expandedTo(QSize(0, 0)));
  window->setMaximumSize(maximum.expandedTo(QSize(0, 0)));
}

THIMinMaxSize::~THIMinMaxSize() {
  QWidget* window = form_.widget();
  window->setMinimumSize(previousMinimum_);
  window->setMaximumSize(previousMaximum_);
}

}  // namespace lotrix
