#pragma once
// The USB serial adapters present under a sysfs tty class directory, each
// with the stable identity the port table numbers it by.
//
// Adapters are the ttyUSB<k> entries in numeric order, then the ttyACM<k>
// entries in numeric order. The identity of an adapter is read from the
// attributes above its "device" link, the way the names under
// /dev/serial/by-id are made, so it works where no udev runs:
//   "usb:<idVendor>:<idProduct>:<serial>:if<bInterfaceNumber>[:port<n>]"
// when the USB device has a serial number (port_number distinguishes the
// ports of a multi-port interface), else
//   "sysfs:<path of the USB interface>[:port<n>]"
// which stays the same as long as the adapter goes back into the same
// socket, or the canonical path of the device when it is not on USB at all.
// Neither form holds the tty node's name, so an adapter that comes back as
// another ttyUSB node keeps its identity. Two adapters present at the same
// time never share one: a clash (cloned serial numbers) falls back to the
// sysfs form for the later one.

#include <string>
#include <vector>

namespace lotrix::platform {

// The system's tty class directory.
inline constexpr const char* kSysfsTtyClass = "/sys/class/tty";

struct UsbSerialAdapter {
  std::string name;      // "ttyUSB0"
  std::string identity;  // see above
  // What a person knows it by: the USB device's product and maker strings,
  // "FT232R USB UART (FTDI)", or the product alone; empty when the device
  // has neither.
  std::string label = {};

  bool operator==(const UsbSerialAdapter&) const = default;
};

// Nothing when the directory is missing or unreadable.
std::vector<UsbSerialAdapter> listUsbSerialAdapters(const std::string& sysfsTtyRoot);

// The names in the tty class directory, sorted: one cheap listing that
// changes when a device comes or goes.
std::vector<std::string> listTtyClass(const std::string& sysfsTtyRoot);

}  // namespace lotrix::platform
