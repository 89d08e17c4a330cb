/*
 * Turns a device list into entries of class and name. enumerate fetches the list from devices_ and
 * gives it to pass, which builds each entry from classDescription and deviceName. The set of
 * classes met is local to pass, so passes share no state.
 */
#include "link/device_info.h"

#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace lotrix {

namespace {

std::string_view upToNul(const std::string& text) {
  const std::string_view view(text);
  // Without a NUL, find gives npos and substr keeps the whole text. The view borrows from the
  // string, which must outlive it.
  return view.substr(0, view.find('\0'));
}

}  // namespace

THiDeviceInfo::THiDeviceInfo() : THiDeviceInfo(platform::systemDeviceSource()) {}

THiDeviceInfo::THiDeviceInfo(platform::DeviceSource devices) : devices_(std::move(devices)) {
  if (!devices_) throw std::invalid_argument("device enumerator needs a device source");
}

std::string THiDeviceInfo::deviceName(const platform::DeviceRecord& device) {
  if (const std::string_view name = upToNul(device.friendlyName); !name.empty()) return std::string(name);
  if (const std::string_view name = upToNul(device.description); !name.empty()) return std::string(name);
  return "Unknown Device";
}

std::string THiDeviceInfo::classDescription(const platform::DeviceRecord& device) {
  const std::string_view text = upToNul(device.classDescription);
  return text.empty() ? std::string("Unknown Class") : std::string(text);
}

void THiDeviceInfo::enumerate(TData&) {
  if (const std::optional<platform::DeviceList> devices = devices_()) pass(*devices, onDevice);
}

void THiDeviceInfo::pass(const platform::DeviceList& devices, const Event& onEntry) {
  std::set<std::string> classesMet;
  for (const platform::DeviceRecord& device : devices) {
    TData entry;
    // Of two devices in one class, insert reports isNew just for the first; the second keeps the
    // default TData as its part 0.
    if (auto [it, isNew] = classesMet.insert(classDescription(device)); isNew) entry = TData(*it);
    entry.append(TData(deviceName(device)));
    onEntry.fire(entry);
  }
}

}  // namespace lotrix
