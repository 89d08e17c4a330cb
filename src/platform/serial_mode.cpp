/*
 * Turns a mode string into a SerialMode in one pass from left to right. Each blank-separated item
 * is split at its '=', its key is looked up in a table, and the value is checked before it goes
 * into a mode that starts out with the defaults. The first problem ends the parse through fail(),
 * so a caller gets a complete mode or nothing. Which rates pass is left to isSupportedBaudRate,
 * which each platform defines for itself.
 */
#include "platform/serial_mode.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace lotrix::platform {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The whole text must be digits: from_chars takes no sign or leading blank for an unsigned, and
// the check of end refuses a rest, as in "8x". Leading zeros pass ("08" gives 8); a number too
// large for unsigned gives nothing.
std::optional<unsigned> decimal(std::string_view text) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<SerialMode> fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::optional<SerialMode> parseSerialMode(std::string_view text, std::string* error) {
  SerialMode mode;
  enum Key { kBaud, kParity, kData, kStop, kOcts, kKeyCount };
  // Must stay in the order of Key: the index found here is also the switch case and the slot in
  // seen.
  constexpr std::array<std::string_view, kKeyCount> kKeyNames{"baud", "parity", "data", "stop", "octs"};
  std::array<bool, kKeyCount> seen{};

  std::size_t pos = 0;
  bool any = false;
  while (true) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    if (pos == text.size()) break;
    std::size_t end = pos;
    while (end < text.size() && !isBlank(text[end])) ++end;
    std::string_view item = text.substr(pos, end - pos);
    pos = end;
    any = true;

    // Only the first '=' splits, so "parity=N=O" has the value "N=O" and is refused for its
    // length.
    std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) return fail(error, "'" + std::string(item) + "' is not key=value");
    std::string_view name = item.substr(0, equals);
    std::string_view value = item.substr(equals + 1);
    int key = 0;
    while (key < kKeyCount && !equalsNoCase(name, kKeyNames[key])) ++key;
    if (key == kKeyCount) return fail(error, "unknown key '" + std::string(name) + "'");
    if (seen[key]) return fail(error, "key '" + std::string(name) + "' given twice");
    seen[key] = true;
    auto badValue = [&] { return fail(error, "bad value '" + std::string(value) + "' for " + std::string(kKeyNames[key])); };

    switch (key) {
      case kBaud: {
        auto baud = decimal(value);
        if (!baud || *baud == 0 || !isSupportedBaudRate(*baud)) return badValue();
        mode.baud = *baud;
        break;
      }
      case kParity: {
        if (value.size() != 1) return badValue();
        char letter = upper(value[0]);
        if (std::string_view("NOEMS").find(letter) == std::string_view::npos) return badValue();
        mode.parity = letter;
        break;
      }
      case kData: {
        auto bits = decimal(value);
        if (!bits || *bits < 5 || *bits > 8) return badValue();
        mode.dataBits = int(*bits);
        break;
      }
      case kStop: {
        auto bits = decimal(value);
        if (!bits || (*bits != 1 && *bits != 2)) return badValue();
        mode.stopBits = int(*bits);
        break;
      }
      case kOcts:
        if (equalsNoCase(value, "on")) {
          mode.ctsFlow = true;
        } else if (equalsNoCase(value, "off")) {
          mode.ctsFlow = false;
        } else {
          return badValue();
        }
        break;
    }
  }
  // Reached with any still false only when the text is empty or all blanks.
  if (!any) return fail(error, "empty mode string");
  return mode;
}

}  // namespace lotrix::platform
