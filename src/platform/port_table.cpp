#include "platform/port_table.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

extern char** environ;

namespace lotrix::platform {

namespace {

constexpr std::string_view kEnvPrefix = "LOTRIX_COM";

// Decimal digits only, no sign, value 1 or more.
std::optional<int> positiveNumber(std::string_view digits) {
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || value <= 0) return std::nullopt;
  return value;
}

// The index in a kernel tty name: "0", "2", "10"; no leading zeros.
std::optional<int> ttyIndex(std::string_view digits) {
  if (digits == "0") return 0;
  if (digits.starts_with('0')) return std::nullopt;
  return positiveNumber(digits);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// ttyUSB<k> / ttyACM<k> names under the sysfs root, by kind then number.
std::vector<std::string> usbSerialAdapters(const std::string& root) {
  std::map<int, std::string> usb;
  std::map<int, std::string> acm;
  std::error_code ec;
  std::filesystem::directory_iterator it(root, ec);
  if (ec) return {};
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    std::string_view view(name);
    for (auto [prefix, target] : {std::pair{std::string_view("ttyUSB"), &usb}, std::pair{std::string_view("ttyACM"), &acm}}) {
      if (view.starts_with(prefix)) {
        if (auto n = ttyIndex(view.substr(prefix.size()))) target->emplace(*n, name);
      }
    }
  }
  std::vector<std::string> names;
  for (auto& [n, name] : usb) names.push_back(name);
  for (auto& [n, name] : acm) names.push_back(name);
  return names;
}

}  // namespace

PortTable PortTable::fromSystem() {
  std::vector<std::string> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) environment.emplace_back(*entry);
  return PortTable(environment, "/sys/class/tty");
}

PortTable::PortTable(const std::vector<std::string>& environment, const std::string& sysfsTtyRoot) {
  std::map<int, PortEntry> byNumber;
  std::set<std::string> mappedDevices;
  for (const std::string& entry : environment) {
    std::string_view view(entry);
    if (!view.starts_with(kEnvPrefix)) continue;
    std::size_t equals = view.find('=');
    if (equals == std::string_view::npos) continue;
    auto number = positiveNumber(view.substr(kEnvPrefix.size(), equals - kEnvPrefix.size()));
    std::string_view device = view.substr(equals + 1);
    if (!number || device.empty() || byNumber.contains(*number)) continue;
    byNumber.emplace(*number, PortEntry{*number, std::string(device), true});
    mappedDevices.emplace(device);
  }

  int candidate = 1;
  for (const std::string& name : usbSerialAdapters(sysfsTtyRoot)) {
    std::string device = "/dev/" + name;
    if (mappedDevices.contains(device)) continue;
    while (byNumber.contains(candidate)) ++candidate;
    byNumber.emplace(candidate, PortEntry{candidate, device, false});
    mappedDevices.insert(device);
  }

  entries_.reserve(byNumber.size());
  for (auto& [number, entry] : byNumber) entries_.push_back(std::move(entry));
}

std::optional<std::string> PortTable::deviceFor(int number) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [number](const PortEntry& e) { return e.number == number; });
  if (it == entries_.end()) return std::nullopt;
  return it->device;
}

std::optional<int> comNumberFromPath(std::string_view windowsPath) {
  std::string_view rest = windowsPath;
  if (rest.starts_with("\\\\.\\")) rest.remove_prefix(4);
  if (!startsWithNoCase(rest, "com")) return std::nullopt;
  return positiveNumber(rest.substr(3));
}

}  // namespace lotrix::platform
