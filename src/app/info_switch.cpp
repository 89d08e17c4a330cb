/*
 * Checks that a second entry exists before comparing it with "/ih".
 */
#include "info_switch.h"

namespace lotrix {

bool isInfoSwitch(const std::vector<std::string>& args) {
  return args.size() >= 2 && args[1] == "/ih";
}

}  // namespace lotrix
