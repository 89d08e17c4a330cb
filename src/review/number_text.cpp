/*
 * Converts numbers with to_chars and from_chars, which ignore the locale, and turns a failure into
 * an empty result.
 */
#include "review/number_text.h"

#include <charconv>
#include <cmath>

namespace lotrix::review {

std::string numberText(double value, int decimals) {
  if (!std::isfinite(value)) return {};
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) return {};
  std::string out(text, end);
  // Without a point the zeros count: 480 at no decimals must not become 48.
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  // -0.0004 is written as -0.000 and trimmed to -0.
  if (out == "-0") out = "0";
  return out;
}

std::optional<double> readNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (*begin == '+') ++begin;  // from_chars takes no plus sign
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
  // Text left over after the number, as in 1,5, refuses the whole.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace lotrix::review
