// The port table on Windows: the system's own COM numbers. The registry's
// SERIALCOMM key holds one value per serial port present, its data the
// port's name ("COM3").

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/port_table.h"

namespace lotrix::platform {

// When the key cannot be opened, the table is simply empty. absent_ and emptyEntries_ are not
// filled on this system.
PortTable PortTable::fromSystem() {
  PortTable table;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS) {
    return table;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameLength = 256;
    wchar_t data[64];
    // One character is held back because registry strings need not end in a null: at most 126 of
    // the 128 bytes are filled, so the terminator written below lands at index 63 at the latest.
    DWORD dataBytes = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    const LONG status = RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data), &dataBytes);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS || type != REG_SZ) continue;
    data[dataBytes / sizeof(wchar_t)] = L'\0';
    std::string port;
    // A character outside ASCII becomes "?", which comNumberFromPath() then refuses, as it is
    // neither part of "COM" nor a digit.
    for (const wchar_t* c = data; *c != L'\0'; ++c) port += *c < 0x80 ? static_cast<char>(*c) : '?';
    const std::optional<int> number = comNumberFromPath(port);
    if (!number) continue;
    if (std::any_of(table.entries_.begin(), table.entries_.end(),
                    [&](const PortEntry& entry) { return entry.number == *number; })) {
      continue;
    }
    // The device and the identity are rebuilt from the number, so they have one spelling however
    // the registry writes the name.
    table.entries_.push_back(PortEntry{*number, "\\\\.\\COM" + std::to_string(*number), false,
                                       "COM" + std::to_string(*number)});
  }
  RegCloseKey(key);
  // Enumeration follows no useful order, while entries() promises order by number.
  std::sort(table.entries_.begin(), table.entries_.end(),
            [](const PortEntry& a, const PortEntry& b) { return a.number < b.number; });
  return table;
}

// The entries are not consulted, so a port the registry does not list can still be tried. The
// "\\.\" prefix is needed for COM10 and above, which do not open by their bare name.
std::optional<std::string> PortTable::deviceFor(int number) const {
  if (number < 1) return std::nullopt;
  return "\\\\.\\COM" + std::to_string(number);
}

}  // namespace lotrix::platform
