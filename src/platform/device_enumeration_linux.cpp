/*
 * Builds device records and port names from the port table. The device and port name sources keep
 * no list between calls: each call of the returned function asks PortTable::fromSystem() again.
 * The device listing goes to the tty class directory instead and builds no table.
 */
#include "platform/device_enumeration.h"

#include <string_view>

#include "platform/usb_serial_adapters.h"

namespace lotrix::platform {

namespace {

// An environment entry stands in for the station's USB adapter; the table's
// other entries are USB serial adapters when their device is one.
bool isUsbSerialPort(const PortEntry& port) {
  const std::string_view device(port.device);
  // /dev/ttyUSB0 and /dev/ttyACM0 match, /dev/ttyS0 does not.
  return port.fromEnvironment || device.starts_with("/dev/ttyUSB") || device.starts_with("/dev/ttyACM");
}

}  // namespace

DeviceRecord portDevice(const PortEntry& port) {
  std::string description = isUsbSerialPort(port) ? "USB Serial Port" : "Communications Port";
  // An adapter at number 3 becomes "USB Serial Port (COM3)"; this copy must be made before
  // description is moved from below.
  std::string friendlyName = description + " (COM" + std::to_string(port.number) + ")";
  return DeviceRecord{std::move(friendlyName), std::move(description), kPortsClassDescription};
}

DeviceList enumeratePresentDevices(const PortTable& table) {
  DeviceList devices;
  devices.reserve(table.entries().size());
  for (const PortEntry& port : table.entries()) devices.push_back(portDevice(port));
  return devices;
}

DeviceSource systemDeviceSource() {
  return []() -> std::optional<DeviceList> { return enumeratePresentDevices(PortTable::fromSystem()); };
}

std::vector<SerialPortName> serialPortNames(const PortTable& table) {
  std::vector<SerialPortName> names;
  for (const PortEntry& port : table.entries()) {
    // A port without a label is listed by its device file.
    names.push_back({port.number, port.label.empty() ? port.device : port.label});
  }
  return names;
}

PortNameSource systemPortNames() {
  return [] { return serialPortNames(PortTable::fromSystem()); };
}

DeviceListing systemDeviceListing() {
  return [] { return listTtyClass(kSysfsTtyClass); };
}

}  // namespace lotrix::platform
