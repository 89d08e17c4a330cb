/*
 * Supplies the Linux ending of the help as one fixed text, joined from adjacent literals at
 * compile time; nothing is looked up when it is called.
 */
#include "app/system_help.h"

namespace lotrix {

QString systemHelp() {
  // The statuses 0 to 3 are typed by hand and must match kExitOk, kExitNotWritten, kExitUsage and
  // kExitDisplayLost in command_line.h: a value changed there does not change here.
  return QStringLiteral(
      "\n"
      "Environment:\n"
      "  LOTRIX_COM<N>=PATH  use the serial device PATH as port N (N from 1), for\n"
      "                      example LOTRIX_COM1=/dev/pts/3 for the simulator;\n"
      "                      USB serial adapters (ttyUSB*, then ttyACM*) take the\n"
      "                      lowest free port numbers; an adapter keeps its number\n"
      "                      while the monitor runs, also when it is unplugged\n"
      "  QT_QPA_PLATFORM     the window system: xcb, wayland or offscreen\n"
      "\n"
      "Exit status:\n"
      "  0  the window was closed (also on SIGINT, SIGTERM or SIGHUP), or /ih,\n"
      "     --help, --version or --print-network\n"
      "  1  the help, the version or the network cannot be written (a full disk,\n"
      "     say)\n"
      "  2  a bad command line\n"
      "  3  the connection to the display broke (the X server or the compositor\n"
      "     ended); the run log was finished first");
}

}  // namespace lotrix
