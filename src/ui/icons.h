#pragma once
// Icon groups compiled into the program: each holds 16, 32 and 48 px images.

#include <QIcon>
#include <string_view>

namespace lotrix {

// The icon group of that name ("ICON0"); an empty icon when there is none.
QIcon loadIconGroup(std::string_view name);

}  // namespace lotrix
