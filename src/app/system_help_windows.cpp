/*
 * Supplies the Windows-specific tail of the help text, covering port naming, environment and exit
 * status, as one constant string.
 */
#include "app/system_help.h"

namespace lotrix {

QString systemHelp() {
  // The adjacent literals join into one string whose data is built at compile time. It opens with
  // a line feed and ends without one, so the caller decides what follows.
  return QStringLiteral(
      "\n"
      "Ports:\n"
      "  a port is the COM number that Windows gave the adapter, as the\n"
      "  Device Manager lists it under \"Ports (COM & LPT)\": 3 or COM3 in the\n"
      "  port field opens COM3; the field's list shows the ports there are\n"
      "\n"
      "Environment:\n"
      "  QT_QPA_PLATFORM     the window system: windows or offscreen\n"
      "\n"
      "Exit status:\n"
      "  0  the window was closed (also on Ctrl+C or Ctrl+Break in the console it\n"
      "     was started from, or when that console is closed), or /ih, --help,\n"
      "     --version or --print-network\n"
      "  1  the help, the version or the network cannot be written (a full disk,\n"
      "     say)\n"
      "  2  a bad command line\n"
      "  3  the system ended the program while its window was open; the run log\n"
      "     was finished first");
}

}  // namespace lotrix
