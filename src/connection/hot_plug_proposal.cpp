/*
 * Watches for newly plugged adapters and offers their port in the field. A timer drives look(),
 * which compares the present devices with known_ and passes the new ones to onDevice, whose
 * handlers may change the field. start() must run first, as it sets the baseline that later looks
 * compare against.
 */
#include "connection/hot_plug_proposal.h"

#include <algorithm>
#include <utility>

#include "link/device_info.h"

namespace lotrix {

HotPlugProposal::HotPlugProposal(platform::DeviceSource devices, platform::DeviceListing listing)
    : devices_(std::move(devices)), listing_(std::move(listing)) {
  timer_.setInterval(kPeriod);
  QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
}

void HotPlugProposal::start(TData&) {
  // Listing before devices: an adapter arriving between the two calls still changes the next
  // listing. The other way round it would be in the listing but not in known_, and go unnoticed.
  lastListing_ = listing_();
  known_ = devices_().value_or(platform::DeviceList{});
  proposal_ = fieldText();
  proposedFor_ = deviceProposed(known_, proposal_);
  started_ = true;
  timer_.start();
}

void HotPlugProposal::resume(TData&) {
  if (started_ && !timer_.isActive()) timer_.start();
}

std::string HotPlugProposal::fieldText() const {
  TData text;
  return dataField.read(text) ? text.toStr() : std::string();
}

std::optional<platform::DeviceRecord> HotPlugProposal::deviceProposed(const platform::DeviceList& devices,
                                                                      const std::string& text) {
  if (text.empty()) return std::nullopt;
  const std::string name = std::string(THiDeviceInfo::kAdapterNameStart) + text + std::string(THiDeviceInfo::kAdapterNameEnd);
  // Searched from the back because the last matching device is the one whose port stays in the
  // field.
  for (auto it = devices.rbegin(); it != devices.rend(); ++it) {
    if (THiDeviceInfo::deviceName(*it).find(name) != std::string::npos) return *it;
  }
  return std::nullopt;
}

void HotPlugProposal::look() {
  TData held;
  if (dataHeld.read(held) && held.toInt() != 0) {
    timer_.stop();
    return;
  }

  std::vector<std::string> listing = listing_();
  if (listing == lastListing_) return;
  std::optional<platform::DeviceList> devices = devices_();
  // lastListing_ is still the old one here, so the next look sees the change again and retries.
  if (!devices) return;  // looked at again next time
  lastListing_ = std::move(listing);

  platform::DeviceList plugged;
  for (const platform::DeviceRecord& device : *devices) {
    if (std::find(known_.begin(), known_.end(), device) == known_.end()) plugged.push_back(device);
  }
  const bool proposalGone =
      proposedFor_ && std::find(devices->begin(), devices->end(), *proposedFor_) == devices->end();
  // Moves the set out, so proposalGone has to be worked out above.
  known_ = std::move(*devices);
  if (plugged.empty()) return;

  const std::string field = fieldText();
  // With 3 proposed and its device gone, a new adapter on 5 may replace it; a typed 7 stays.
  if (!field.empty() && !(field == proposal_ && proposalGone)) return;
  THiDeviceInfo::pass(plugged, onDevice);
  const std::string proposed = fieldText();
  if (proposed == field) return;  // none of them is named for a port
  proposal_ = proposed;
  proposedFor_ = deviceProposed(plugged, proposal_);
}

}  // namespace lotrix
