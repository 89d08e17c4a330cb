#pragma once
// Device enumeration: the computer's present devices with the properties
// discovery reads from each.
//
// On Windows it is the system's device set: the present devices of every
// setup class, in the system's order (device_enumeration_windows.cpp).
//
// On Linux it stands in for the Windows device set: the devices are the ports of the port table, each of the setup
// class "Ports (COM & LPT)". A USB serial port (an adapter found under sysfs,
// or a LOTRIX_COM<N> entry, which stands in for the station's adapter) is
// named "USB Serial Port (COM<N>)", any other port "Communications Port
// (COM<N>)"; the device description is the name without " (COM<N>)". Using
// the very table the serial device opens through keeps the number discovery
// proposes the one that opens. Texts are Windows-1251 (plain ASCII here).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/port_table.h"

namespace lotrix::platform {

// The property texts of one device; any of them may be empty.
struct DeviceRecord {
  std::string friendlyName;
  std::string description;
  std::string classDescription;

  bool operator==(const DeviceRecord&) const = default;
};

using DeviceList = std::vector<DeviceRecord>;

// Builds the device set afresh at each call: the present devices in
// enumeration order, or nothing when the set could not be built.
using DeviceSource = std::function<std::optional<DeviceList>()>;

inline constexpr const char* kPortsClassDescription = "Ports (COM & LPT)";

// Linux: the device that stands for one port of the table.
DeviceRecord portDevice(const PortEntry& port);

// Linux: every port of the table, in the table's order (by COM number).
DeviceList enumeratePresentDevices(const PortTable& table);

// Windows: the text of a device property as the system gives it (REG_SZ,
// REG_MULTI_SZ or another type's bytes): cut at its first NUL; the strings
// of a REG_MULTI_SZ joined with ", ".
std::string devicePropertyText(unsigned long type, std::string_view bytes);

// Builds the system's device set at each call (Linux: enumerates
// PortTable::fromSystem()).
DeviceSource systemDeviceSource();

// One serial port as the port field's list shows it: its COM number and the
// name a person knows it by (UTF-8): on Linux the adapter's USB product and
// maker ("FT232R USB UART (FTDI)"), else its device file; on Windows
// "COM<N>".
struct SerialPortName {
  int number = 0;
  std::string name;

  bool operator==(const SerialPortName&) const = default;
};

// Every port of the table, by COM number.
std::vector<SerialPortName> serialPortNames(const PortTable& table);

// The serial ports present now, asked for at each call.
using PortNameSource = std::function<std::vector<SerialPortName>()>;

// Lists PortTable::fromSystem() at each call.
PortNameSource systemPortNames();

// A cheap look at the devices that changes whenever one comes or goes (Linux:
// the names in the tty class directory; Windows: the system's serial ports).
// Watching for new devices compares two listings and builds the device set
// only when they differ.
using DeviceListing = std::function<std::vector<std::string>()>;

DeviceListing systemDeviceListing();

}  // namespace lotrix::platform
