// What the port table is on every system: COM numbers as written, and the
// numbers that are away.

#include "platform/port_table.h"

#include <algorithm>
#include <charconv>

namespace lotrix::platform {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<int> portNumberFromDigits(std::string_view digits) {
  // An empty string is refused explicitly, since all_of holds for an empty range.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too large for int, such as 99999999999, fails through ec; "000" is all digits and
  // fails on its value.
  if (ec != std::errc() || end != digits.data() + digits.size() || value <= 0) return std::nullopt;
  return value;
}

// The search relies on absent_ being sorted ascending, which PortNumbering::table() sees to before
// it hands out a table.
bool PortTable::isAbsent(int number) const { return std::binary_search(absent_.begin(), absent_.end(), number); }

std::optional<int> comNumberFromPath(std::string_view windowsPath) {
  std::string_view rest = windowsPath;
  if (rest.starts_with("\\\\.\\")) rest.remove_prefix(4);
  if (!startsWithNoCase(rest, "com")) return std::nullopt;
  return portNumberFromDigits(rest.substr(3));
}

std::optional<int> comNumberOfFriendlyName(std::string_view name) {
  if (!name.ends_with(')')) return std::nullopt;
  const std::size_t open = name.rfind("(COM");
  if (open == std::string_view::npos) return std::nullopt;
  // The 5 characters taken off are "(COM" and the closing ")": in "X (COM12)" the size is 9 and
  // open is 2, so 9 - 2 - 5 = 2 digits are read from position 6. The two checks above keep the
  // count from going below 0.
  return portNumberFromDigits(name.substr(open + 4, name.size() - open - 5));
}

}  // namespace lotrix::platform
