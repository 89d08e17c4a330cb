#include "application.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "text.h"

namespace lotrix {

THIApplication::THIApplication(std::string_view title) { setTitle(title); }

void THIApplication::setTitle(std::string_view title) {
  // Not the display name: Qt would append that to every window's title bar.
  QCoreApplication::setApplicationName(toQString(title));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
}

}  // namespace lotrix
