// Device enumeration on Windows: the SetupDi walk over the present devices
// of every setup class, with the design's calls and flags. The cheap look
// for hot-plug is the list of the system's serial ports (port_table.h).

#include <windows.h>
#include <setupapi.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/device_enumeration.h"

namespace lotrix::platform {

namespace {

// The text of a REG_SZ or REG_MULTI_SZ property as the call gave it.
std::string propertyOf(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
  DWORD type = 0;
  DWORD size = 0;
  if (SetupDiGetDeviceRegistryPropertyA(set, &device, property, &type, nullptr, 0, &size) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER || (type != REG_SZ && type != REG_MULTI_SZ)) {
    return {};
  }
  std::vector<BYTE> buffer(size);
  if (!SetupDiGetDeviceRegistryPropertyA(set, &device, property, &type, buffer.data(), size, &size)) return {};
  return devicePropertyText(type, std::string_view(reinterpret_cast<const char*>(buffer.data()), size));
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "{4d36e978-e325-11ce-bfc1-08002be10318}" as a GUID.
bool parseGuid(std::string_view text, GUID& guid) {
  constexpr std::string_view kShape = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
  if (text.size() != kShape.size()) return false;
  std::uint8_t bytes[16];
  std::size_t count = 0;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] != 'x') {
      if (text[i] != kShape[i]) return false;
      continue;
    }
    const int high = hexDigit(text[i]);
    const int low = hexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[count++] = static_cast<std::uint8_t>(high * 16 + low);
    ++i;
  }
  guid.Data1 = (DWORD{bytes[0]} << 24) | (DWORD{bytes[1]} << 16) | (DWORD{bytes[2]} << 8) | bytes[3];
  guid.Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
  guid.Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
  for (int i = 0; i < 8; ++i) guid.Data4[i] = bytes[8 + i];
  return true;
}

std::string classDescriptionOf(const std::string& classGuid) {
  GUID guid{};
  if (!parseGuid(classGuid, guid)) return {};
  DWORD size = 0;
  if (SetupDiGetClassDescriptionA(&guid, nullptr, 0, &size) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return {};
  }
  std::vector<char> buffer(size);
  if (!SetupDiGetClassDescriptionA(&guid, buffer.data(), size, &size)) return {};
  return devicePropertyText(REG_SZ, std::string_view(buffer.data(), buffer.size()));
}

}  // namespace

std::string devicePropertyText(unsigned long type, std::string_view bytes) {
  std::string text;
  if (type != REG_MULTI_SZ) return std::string(bytes.substr(0, bytes.find('\0')));
  // Strings, each ended by a NUL; an empty one ends the list.
  while (!bytes.empty()) {
    const std::string_view part = bytes.substr(0, bytes.find('\0'));
    if (part.empty()) break;
    if (!text.empty()) text += ", ";
    text += part;
    bytes.remove_prefix(std::min(bytes.size(), part.size() + 1));
  }
  return text;
}

DeviceSource systemDeviceSource() {
  return []() -> std::optional<DeviceList> {
    const HDEVINFO set =
        SetupDiGetClassDevsExA(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT, nullptr, nullptr, nullptr);
    if (set == INVALID_HANDLE_VALUE) return std::nullopt;
    DeviceList devices;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
      devices.push_back(DeviceRecord{propertyOf(set, device, SPDRP_FRIENDLYNAME),
                                     propertyOf(set, device, SPDRP_DEVICEDESC),
                                     classDescriptionOf(propertyOf(set, device, SPDRP_CLASSGUID))});
    }
    SetupDiDestroyDeviceInfoList(set);
    return devices;
  };
}

// A property text of the ANSI code page (what the "A" calls give) in UTF-8.
std::string ansiToUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring buffer(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), buffer.data(), wide);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, buffer.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, buffer.data(), wide, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

// Each port by the friendly name of its device ("USB Serial Port (COM3)"),
// or as "COM<N>" when no present device names it.
std::vector<SerialPortName> serialPortNames(const PortTable& table) {
  std::map<int, std::string> friendly;
  if (const std::optional<DeviceList> devices = systemDeviceSource()()) {
    for (const DeviceRecord& device : *devices) {
      if (const std::optional<int> number = comNumberOfFriendlyName(device.friendlyName)) {
        friendly.emplace(*number, ansiToUtf8(device.friendlyName));
      }
    }
  }
  std::vector<SerialPortName> names;
  for (const PortEntry& port : table.entries()) {
    const auto named = friendly.find(port.number);
    names.push_back({port.number, named != friendly.end() ? named->second : "COM" + std::to_string(port.number)});
  }
  return names;
}

PortNameSource systemPortNames() {
  return [] { return serialPortNames(PortTable::fromSystem()); };
}

DeviceListing systemDeviceListing() {
  return [] {
    std::vector<std::string> names;
    const PortTable ports = PortTable::fromSystem();
    for (const PortEntry& port : ports.entries()) names.push_back(port.identity);
    return names;
  };
}

}  // namespace lotrix::platform
