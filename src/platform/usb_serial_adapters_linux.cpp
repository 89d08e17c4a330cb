#include "platform/usb_serial_adapters.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

namespace lotrix::platform {

namespace fs = std::filesystem;

namespace {

// The index in a kernel tty name: "0", "2", "10"; no sign, no leading zeros.
std::optional<int> ttyIndex(std::string_view digits) {
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// The first line of a sysfs attribute, without its newline; empty when the
// attribute is missing.
std::string attribute(const fs::path& directory, const char* name) {
  std::ifstream file(directory / name);
  std::string line;
  if (!file || !std::getline(file, line)) return {};
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

bool hasAttribute(const fs::path& directory, const char* name) {
  std::error_code ec;
  return fs::is_regular_file(directory / name, ec);
}

struct Identities {
  std::string preferred;  // by USB ids and serial number, when there is one
  std::string fallback;   // by sysfs path
  std::string label = {};  // product and maker
};

// "FT232R USB UART (FTDI)", "FT232R USB UART", or empty.
std::string labelOf(const fs::path& usbDevice) {
  const std::string product = attribute(usbDevice, "product");
  const std::string maker = attribute(usbDevice, "manufacturer");
  if (product.empty()) return maker;
  return maker.empty() ? product : product + " (" + maker + ")";
}

// Walks up from the tty's device to its USB interface and device.
Identities identify(const fs::path& classEntry) {
  std::error_code ec;
  fs::path device = fs::canonical(classEntry / "device", ec);
  if (ec) {
    device = fs::canonical(classEntry, ec);
    if (ec) device = classEntry;
    return {{}, "sysfs:" + device.string()};
  }

  // A ttyACM device is the USB interface itself; a ttyUSB device sits just
  // below its interface and carries port_number.
  std::string port;
  fs::path interface;
  if (hasAttribute(device, "bInterfaceNumber")) {
    interface = device;
  } else if (hasAttribute(device.parent_path(), "bInterfaceNumber")) {
    interface = device.parent_path();
    if (hasAttribute(device, "port_number")) port = ":port" + attribute(device, "port_number");
  }
  if (interface.empty()) return {{}, "sysfs:" + device.string()};

  const fs::path usbDevice = interface.parent_path();
  const std::string fallback = "sysfs:" + interface.string() + port;
  const std::string vendor = attribute(usbDevice, "idVendor");
  const std::string product = attribute(usbDevice, "idProduct");
  const std::string serial = attribute(usbDevice, "serial");
  std::string label = labelOf(usbDevice);
  if (vendor.empty() || product.empty() || serial.empty()) return {{}, fallback, std::move(label)};
  return {"usb:" + vendor + ":" + product + ":" + serial + ":if" + attribute(interface, "bInterfaceNumber") + port,
          fallback, std::move(label)};
}

}  // namespace

std::vector<UsbSerialAdapter> listUsbSerialAdapters(const std::string& sysfsTtyRoot) {
  std::map<int, std::string> usb;
  std::map<int, std::string> acm;
  for (const std::string& name : listTtyClass(sysfsTtyRoot)) {
    const std::string_view view(name);
    for (auto [prefix, target] : {std::pair{std::string_view("ttyUSB"), &usb}, std::pair{std::string_view("ttyACM"), &acm}}) {
      if (view.starts_with(prefix)) {
        if (auto n = ttyIndex(view.substr(prefix.size()))) target->emplace(*n, name);
      }
    }
  }

  std::vector<UsbSerialAdapter> adapters;
  std::set<std::string> taken;
  for (const auto* kind : {&usb, &acm}) {
    for (const auto& [index, name] : *kind) {
      const Identities ids = identify(fs::path(sysfsTtyRoot) / name);
      std::string identity = !ids.preferred.empty() && !taken.contains(ids.preferred) ? ids.preferred : ids.fallback;
      taken.insert(identity);
      adapters.push_back({name, std::move(identity), ids.label});
    }
  }
  return adapters;
}

std::vector<std::string> listTtyClass(const std::string& sysfsTtyRoot) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(sysfsTtyRoot, ec);
  if (ec) return names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lotrix::platform
