#pragma once
// The command-line switch "/ih": when it is the first argument, exactly and
// case-sensitively, the program only shows its information box.

#include <string>
#include <vector>

namespace lotrix {

// `args` as main() receives them: the program name, then the arguments.
bool isInfoSwitch(const std::vector<std::string>& args);

}  // namespace lotrix
