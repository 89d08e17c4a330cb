/*
 * Parses a port field's text into a number or a two-language reason. portFromText trims, drops the
 * prefix, checks for a digit and then accumulates digits, so each step relies on the one before.
 * Failures return number 0 with the reason filled in.
 */
#include "link/port_text.h"

#include <limits>
#include <string>

#include "core/cp1251.h"

namespace lotrix {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool startsWithCom(std::string_view text) {
  if (text.size() < 3) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    // Setting bit 0x20 folds ASCII upper case to lower: 'C' (0x43) becomes 'c' (0x63).
    if ((text[i] | 0x20) != "com"[i]) return false;
  }
  return true;
}

Reason notAPortNumber(std::string_view text) {
  if (text.empty()) return {"no port number given", "не указан номер порта"};
  const std::string shown = cp1251ToUtf8(text);
  return {"\"" + shown + "\" is not a port number", "«" + shown + "» — не номер порта"};
}

Reason notValid(const std::string& name, bool tooLarge) {
  if (tooLarge) {
    return {name + " is not a valid port number (too large)", name + " — не номер порта (слишком большой)"};
  }
  return {name + " is not a valid port number", name + " — не номер порта"};
}

}  // namespace

PortChoice portFromText(std::string_view text) {
  const std::string_view given = trimmed(text);
  std::string_view number = given;
  if (startsWithCom(number)) number.remove_prefix(3);
  const bool signed_ = !number.empty() && (number[0] == '-' || number[0] == '+');
  const std::size_t digitsBegin = signed_ ? 1 : 0;
  // Past this check number holds at least one digit, so number[0] below is valid. Blanks after the
  // prefix are not trimmed: "COM 3" leaves " 3" and is refused here.
  if (number.size() <= digitsBegin || !isDigit(number[digitsBegin])) return {0, notAPortNumber(given)};

  std::size_t end = digitsBegin;
  std::int64_t magnitude = 0;
  bool tooLarge = false;
  for (; end < number.size() && isDigit(number[end]); ++end) {
    magnitude = magnitude * 10 + (number[end] - '0');
    // The reset keeps magnitude within 32 bits before each multiplication, so the 64-bit sum
    // cannot overflow however long the text is. The loop still runs on, so that end covers all the
    // digits for the message.
    if (magnitude > std::numeric_limits<std::int32_t>::max()) tooLarge = true, magnitude = 0;
  }
  const bool negative = number[0] == '-';
  if (tooLarge) {
    const std::string digits(number.substr(digitsBegin, end - digitsBegin));
    return {0, notValid("COM" + std::string(negative ? "-" : "") + digits, true)};
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // "-5" gives -5 and is reported as COM-5; "0" as COM0.
  if (value < 1) return {0, notValid("COM" + std::to_string(value), false)};
  return {static_cast<std::int32_t>(value), {}};
}

}  // namespace lotrix
