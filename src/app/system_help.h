#pragma once
// The paragraphs of lotrix --help that differ between the systems, picked by
// the build (system_help_linux.cpp, system_help_windows.cpp): how the ports
// are numbered, the environment, and the exit statuses with the signals or
// console events that close the window.

#include <QString>

namespace lotrix {

// From the line after the options to the end of the help, beginning with
// an empty line, without a line feed at the end.
QString systemHelp();

}  // namespace lotrix
