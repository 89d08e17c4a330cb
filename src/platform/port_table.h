#pragma once
// The port table: which device file stands behind COM port N.
//
// On Windows the COM numbers are the system's own, and an adapter keeps its
// number: the table is the system's serial ports as the registry lists them
// (HARDWARE\DEVICEMAP\SERIALCOMM), each as device "\\.\COM<N>", and
// deviceFor() names "\\.\COM<N>" for any number, whose open the system
// answers. Nothing of the numbering below is used there
// (port_table_windows.cpp).
//
// On Linux (port_table_linux.cpp) entries come from two places, in this
// order:
//  1. LOTRIX_COM<N>=<path> in the environment maps COM N to <path> (a
//     simulator's pseudo-terminal, a test's pty, an unusual device). Its
//     identity is its path.
//  2. USB serial adapters listed in the sysfs tty class directory, ttyUSB*
//     first and then ttyACM*, each in numeric order, each mapped to
//     /dev/<name> and known by a stable identity (usb_serial_adapters.h).
//     An adapter whose /dev path an environment entry already names, also
//     through a link such as /dev/serial/by-id/..., is skipped.
//
// A number belongs to an adapter for the whole run of the program: the
// numbering remembers every identity it has met. A new identity takes the
// lowest number never given in this run (numbers of environment entries
// count as given), so at start-up the adapters take 1, 2, ... around the
// environment's numbers; an adapter keeps its number while it is away, and
// gets it back when it returns, also as another ttyUSB node.
//
// The serial device resolves its port through this table at open, and the
// device enumeration lists the same table, so the number discovery proposes
// is the one that opens.
//
// Threads: PortNumbering::table() may be called from any thread.

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/non_copyable.h"

namespace lotrix::platform {

struct PortEntry {
  int number = 0;          // COM number, 1 or more
  std::string device;      // device file, e.g. /dev/ttyUSB0
  bool fromEnvironment = false;
  std::string identity;    // "path:<path>" for an environment entry, else the adapter's
  std::string label = {};  // an adapter's product and maker (usb_serial_adapters.h)

  bool operator==(const PortEntry&) const = default;
};

// The ports present at one moment, with their numbers.
class PortTable {
 public:
  // Linux: the process environment and /sys/class/tty, numbered by
  // PortNumbering::system(). Windows: the registry's serial ports.
  static PortTable fromSystem();

  // Linux: a table numbered afresh, as at the start of a run. environment:
  // "KEY=VALUE" strings; sysfsTtyRoot: a directory holding one entry per tty
  // (a missing directory gives no adapters). Malformed LOTRIX_COM entries
  // (no number, number 0, non-digits, empty path) map nothing; of two
  // entries for the same number the first one wins.
  PortTable(const std::vector<std::string>& environment, const std::string& sysfsTtyRoot);

  // Present ports, ordered by COM number.
  const std::vector<PortEntry>& entries() const { return entries_; }
  std::optional<std::string> deviceFor(int number) const;
  // Numbers given in this run to an adapter that is not present now.
  const std::vector<int>& absent() const { return absent_; }
  bool isAbsent(int number) const;
  // Numbers whose LOTRIX_COM<N> entry is there but empty ("LOTRIX_COM7="):
  // it maps nothing, and an open should say why.
  const std::vector<int>& emptyEntries() const { return emptyEntries_; }

 private:
  friend class PortNumbering;
  PortTable() = default;

  std::vector<PortEntry> entries_;
  std::vector<int> absent_;
  std::vector<int> emptyEntries_;
};

// Linux: the numbers given in one run of the program.
class PortNumbering : NonCopyable {
 public:
  // Adapters are mapped to <deviceDirectory>/<tty name>.
  explicit PortNumbering(std::string sysfsTtyRoot, std::string deviceDirectory = "/dev");

  // The process's numbering over /sys/class/tty.
  static PortNumbering& system();

  // The ports present now; identities met for the first time are numbered.
  PortTable table(const std::vector<std::string>& environment);

 private:
  int lowestNeverGiven() const;

  const std::string sysfsTtyRoot_;
  const std::string deviceDirectory_;
  std::mutex mutex_;  // guards the members below
  std::map<std::string, int> numbers_;  // identity -> number
  std::set<int> given_;
};

// Decimal digits only, no sign, value 1 or more: "3" and "03" give 3; "+3",
// "0", "3a" and "" give nothing.
std::optional<int> portNumberFromDigits(std::string_view digits);

// "\\.\Com3", "\\.\COM3" and "COM3" (prefix case-insensitive) give 3.
// Nothing when the digits are missing, followed by anything else, out of
// range, or give 0.
std::optional<int> comNumberFromPath(std::string_view windowsPath);

// The COM number a device's friendly name ends with: "USB Serial Port
// (COM3)" gives 3. Nothing for a name without "(COM<N>)" at its end.
std::optional<int> comNumberOfFriendlyName(std::string_view name);

}  // namespace lotrix::platform
