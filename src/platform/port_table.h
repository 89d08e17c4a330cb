#pragma once
// The port table: which device file stands behind COM port N.
//
// Entries come from two places, in this order:
//  1. LOTRIX_COM<N>=<path> in the environment maps COM N to <path> (a
//     simulator's pseudo-terminal, a test's pty, an unusual device).
//  2. USB serial adapters listed in the sysfs tty class directory, ttyUSB*
//     first and then ttyACM*, each in numeric order, take the lowest COM
//     numbers still free, counting from 1, each mapped to /dev/<name>. An
//     adapter whose /dev path an environment entry already names is skipped.
//
// The serial device resolves its port through this table at open, and the
// device enumeration lists the same table, so the number discovery proposes
// is the one that opens.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lotrix::platform {

struct PortEntry {
  int number = 0;          // COM number, 1 or more
  std::string device;      // device file, e.g. /dev/ttyUSB0
  bool fromEnvironment = false;

  bool operator==(const PortEntry&) const = default;
};

class PortTable {
 public:
  // The process environment and /sys/class/tty.
  static PortTable fromSystem();

  // environment: "KEY=VALUE" strings; sysfsTtyRoot: a directory holding one
  // entry per tty (a missing directory gives no adapters). Malformed
  // LOTRIX_COM entries (no number, number 0, non-digits, empty path) are
  // ignored; of two entries for the same number the first one wins.
  PortTable(const std::vector<std::string>& environment, const std::string& sysfsTtyRoot);

  // Ordered by COM number.
  const std::vector<PortEntry>& entries() const { return entries_; }
  std::optional<std::string> deviceFor(int number) const;

 private:
  std::vector<PortEntry> entries_;
};

// "\\.\Com3", "\\.\COM3" and "COM3" (prefix case-insensitive) give 3.
// Nothing when the digits are missing, followed by anything else, out of
// range, or give 0.
std::optional<int> comNumberFromPath(std::string_view windowsPath);

}  // namespace lotrix::platform
