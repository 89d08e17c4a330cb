#pragma once
// Text at the widget boundary: the element network carries Windows-1251 byte
// strings; Qt takes and gives QString.

#include <QString>
#include <string>
#include <string_view>

namespace lotrix {

QString toQString(std::string_view cp1251);

// A character that Windows-1251 lacks becomes '?'.
std::string toCp1251(const QString& text);

}  // namespace lotrix
