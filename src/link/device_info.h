#pragma once
// THiDeviceInfo: the device enumerator, which walks the computer's present
// devices for discovery.
//
//   doEnum    runs one pass over the devices; the incoming value is ignored.
//             The device set is built afresh; when it cannot be built the
//             pass ends at once and nothing fires. Otherwise onDevice fires
//             once per device, in enumeration order.
//   onDevice  one entry per device, a multi-value of two parts:
//               part 0  the device's class description when the pass meets
//                       it for the first time (compared byte for byte; every
//                       pass starts with none met), else nothing;
//               part 1  the device name.
//             The class comes first, so a network that matches both parts
//             in order matches a new class before the device's name.
//
// Device name: the friendly name; if empty the device description; if that
// is empty too, "Unknown Device". Class description: the setup class's
// description, "Unknown Class" when empty. Each property text is cut at its
// first NUL, as a device property is.
//
//   THiDeviceInfo deviceEnumerator;  // the system's port table

#include <string_view>

#include "core/points.h"
#include "platform/device_enumeration.h"

namespace lotrix {

class THiDeviceInfo : NonCopyable {
 public:
  THiDeviceInfo();  // platform::systemDeviceSource()
  // Throws std::invalid_argument for an empty source.
  explicit THiDeviceInfo(platform::DeviceSource devices);

  // How a name gives an adapter's port text: the text between these two.
  static constexpr std::string_view kAdapterNameStart = "USB Serial Port (COM";
  static constexpr std::string_view kAdapterNameEnd = ")";

  Input doEnum = input<&THiDeviceInfo::enumerate>(this, "doEnum");
  Event onDevice{"onDevice"};

  // The texts a device contributes, with the fallbacks applied.
  static std::string deviceName(const platform::DeviceRecord& device);
  static std::string classDescription(const platform::DeviceRecord& device);

  // Fires `onEntry` once per device of `devices`, with the entries of a pass.
  static void pass(const platform::DeviceList& devices, const Event& onEntry);

 private:
  void enumerate(TData& data);

  const platform::DeviceSource devices_;
};

}  // namespace lotrix
