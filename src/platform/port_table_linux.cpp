// The port table on Linux: LOTRIX_COM<N> entries of the environment and the
// USB serial adapters under sysfs, numbered for the whole run.

#include "platform/port_table.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/usb_serial_adapters.h"

extern char** environ;

namespace lotrix::platform {

namespace {

constexpr std::string_view kEnvPrefix = "LOTRIX_COM";

// The well-formed LOTRIX_COM<N> entries, the first one for each number.
std::map<int, std::string> environmentPorts(const std::vector<std::string>& environment) {
  std::map<int, std::string> ports;
  for (const std::string& entry : environment) {
    std::string_view view(entry);
    if (!view.starts_with(kEnvPrefix)) continue;
    std::size_t equals = view.find('=');
    if (equals == std::string_view::npos) continue;
    // The digits lie between the prefix and the first "=": in "LOTRIX_COM7=/dev/x" the prefix is
    // 10 characters and the "=" is at 11, so one character is taken. "LOTRIX_COM=x" gives an empty
    // string and so no number.
    auto number = portNumberFromDigits(view.substr(kEnvPrefix.size(), equals - kEnvPrefix.size()));
    std::string_view device = view.substr(equals + 1);
    if (!number || device.empty()) continue;
    // emplace leaves an existing key alone, which makes the first entry win; LOTRIX_COM3 and
    // LOTRIX_COM03 are the same key here.
    ports.emplace(*number, std::string(device));
  }
  return ports;
}

// The numbers of "LOTRIX_COM<N>=" entries with nothing after the "=".
std::vector<int> emptyEnvironmentEntries(const std::vector<std::string>& environment,
                                         const std::map<int, std::string>& mapped) {
  std::vector<int> numbers;
  for (const std::string& entry : environment) {
    std::string_view view(entry);
    if (!view.starts_with(kEnvPrefix) || !view.ends_with('=')) continue;
    // A value that merely ends in "=" drops out here: "LOTRIX_COM7=a=" leaves "7=a", which is not
    // all digits.
    auto number = portNumberFromDigits(view.substr(kEnvPrefix.size(), view.size() - 1 - kEnvPrefix.size()));
    if (number && !mapped.contains(*number)) numbers.push_back(*number);
  }
  // SerialDevice::open() looks numbers up in this list by binary search, so it must stay sorted.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace

PortTable PortTable::fromSystem() {
  std::vector<std::string> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) environment.emplace_back(*entry);
  // Going through the process-wide numbering is what makes numbers last from one call to the next.
  return PortNumbering::system().table(environment);
}

// The numbering is a temporary, so nothing is remembered between two tables built this way, and
// adapters start again from the lowest free number.
PortTable::PortTable(const std::vector<std::string>& environment, const std::string& sysfsTtyRoot)
    : PortTable(PortNumbering(sysfsTtyRoot).table(environment)) {}

std::optional<std::string> PortTable::deviceFor(int number) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [number](const PortEntry& e) { return e.number == number; });
  if (it == entries_.end()) return std::nullopt;
  return it->device;
}

PortNumbering::PortNumbering(std::string sysfsTtyRoot, std::string deviceDirectory)
    : sysfsTtyRoot_(std::move(sysfsTtyRoot)), deviceDirectory_(std::move(deviceDirectory)) {}

PortNumbering& PortNumbering::system() {
  static PortNumbering numbering(kSysfsTtyClass);
  return numbering;
}

// Walks the ordered set until the first gap: with 1, 2 and 4 given, the candidate goes to 2, then
// 3, and 4 > 3 ends the loop with 3. The caller holds mutex_ and must add the result to given_
// itself.
int PortNumbering::lowestNeverGiven() const {
  int candidate = 1;
  for (int number : given_) {  // ascending
    if (number > candidate) break;
    if (number == candidate) ++candidate;
  }
  return candidate;
}

// Environment entries are placed first, so that adapters are numbered around them and those they
// already name can be skipped. Whatever is remembered but not placed in this call becomes the
// absent list.
PortTable PortNumbering::table(const std::vector<std::string>& environment) {
  const std::map<int, std::string> mapped = environmentPorts(environment);
  // Read before the lock: the sysfs walk needs no state of ours.
  const std::vector<UsbSerialAdapter> adapters = listUsbSerialAdapters(sysfsTtyRoot_);

  // Held to the end, so that two threads cannot give one number to two new adapters.
  std::lock_guard lock(mutex_);
  std::map<int, PortEntry> byNumber;
  std::set<std::string> mappedDevices;
  for (const auto& [number, device] : mapped) {
    std::string identity = "path:" + device;
    numbers_[identity] = number;
    // Nothing is ever taken out of given_, so a number the environment has used once is not handed
    // to a new adapter later, even when the entry is gone.
    given_.insert(number);
    byNumber.emplace(number, PortEntry{number, device, true, std::move(identity)});
    mappedDevices.insert(device);
    std::error_code ec;  // also the node behind a link such as /dev/serial/by-id/...
    if (auto target = std::filesystem::canonical(device, ec); !ec) mappedDevices.insert(target.string());
  }

  for (const UsbSerialAdapter& adapter : adapters) {
    std::string device = deviceDirectory_ + "/" + adapter.name;
    std::error_code ec;
    const std::string resolved = std::filesystem::weakly_canonical(device, ec).string();
    // Skipped before the numbering below, so an adapter that the environment names uses up no
    // number of its own.
    if (mappedDevices.contains(device) || (!ec && mappedDevices.contains(resolved))) continue;
    auto known = numbers_.find(adapter.identity);
    // An environment entry that took the number since wins it.
    if (known == numbers_.end() || byNumber.contains(known->second)) {
      // Say an adapter was given 1 and LOTRIX_COM1 now names another device: with only 1 given so
      // far, the adapter moves to 2, and insert_or_assign makes 2 the number it is remembered by.
      const int number = lowestNeverGiven();
      given_.insert(number);
      known = numbers_.insert_or_assign(adapter.identity, number).first;
    }
    byNumber.emplace(known->second, PortEntry{known->second, std::move(device), false, adapter.identity, adapter.label});
  }

  PortTable table;
  table.entries_.reserve(byNumber.size());
  // The map's key order gives entries() its order by COM number.
  for (auto& [number, entry] : byNumber) table.entries_.push_back(std::move(entry));
  for (const auto& [identity, number] : numbers_) {
    if (!byNumber.contains(number)) table.absent_.push_back(number);
  }
  table.emptyEntries_ = emptyEnvironmentEntries(environment, mapped);
  std::sort(table.absent_.begin(), table.absent_.end());
  // Two identities can share a number: when an environment entry takes the number of an adapter
  // that is away, both are remembered under it, and once both are gone it would be listed twice.
  table.absent_.erase(std::unique(table.absent_.begin(), table.absent_.end()), table.absent_.end());
  return table;
}

}  // namespace lotrix::platform
