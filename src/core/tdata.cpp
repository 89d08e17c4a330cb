#include "tdata.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace lotrix {

void TData::copyChain(const TData& other) {
  TData* last = this;
  for (const TData* part = other.next_.get(); part; part = part->next_.get()) {
    last->next_ = std::make_unique<TData>();
    last = last->next_.get();
    last->kind_ = part->kind_;
    last->idata = part->idata;
    last->sdata = part->sdata;
    last->rdata = part->rdata;
    last->forward_ = part->forward_;
  }
}

TData& TData::operator=(const TData& other) {
  if (this != &other) {
    TData copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void TData::dropChain() noexcept {
  std::unique_ptr<TData> part = std::move(next_);
  while (part) part = std::move(part->next_);
}

void TData::append(TData value) {
  TData* last = this;
  while (last->next_) last = last->next_.get();
  last->next_ = std::make_unique<TData>(std::move(value));
}

void TData::advance() {
  if (std::unique_ptr<TData> rest = std::move(next_)) {
    *this = std::move(*rest);
    return;
  }
  kind_ = kNull;
  idata = 0;
  sdata = SharedText();
  rdata = 0.0;
  forward_ = {};
}

std::int32_t TData::toInt() const {
  switch (kind()) {
    case kInt: return idata;
    case kStr: return stringToInteger(sdata.view());
    case kReal: return realToInteger(rdata);
    default: return 0;
  }
}

std::string TData::toStr() const {
  switch (kind()) {
    case kInt: return std::to_string(idata);
    case kStr: return sdata;
    case kReal: return realToString(rdata);
    default: return {};
  }
}

SharedText TData::toText() const {
  if (kind() == kStr) return sdata;
  return SharedText(toStr());
}

double TData::toReal() const {
  switch (kind()) {
    case kInt: return idata;
    case kStr: return stringToReal(sdata.view());
    case kReal: return rdata;
    default: return 0.0;
  }
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The exponent of a real's text, read as the integer conversion reads (an
// optional sign first, then digits) but saturating: past any exponent that a
// double can use, more digits change nothing, where the integer conversion
// would wrap "4294967297" around to 1.
std::int32_t readExponent(std::string_view text) {
  constexpr std::int32_t kBeyondAnyDouble = 1'000'000;
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    i = 1;
  }
  std::int32_t value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    value = std::min(kBeyondAnyDouble, value * 10 + (text[i] - '0'));
  }
  return negative ? -value : value;
}

}  // namespace

// An optional sign as the very first character, then digits up to the first
// non-digit. No blanks are skipped and overflow wraps around (32 bits).
std::int32_t stringToInteger(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    i = 1;
  }
  std::uint32_t value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

// Reads from the left: "-" only as the very first character, digits build the
// number, the first "." starts the fraction and a second one ends the number,
// "E"/"e" ends it with the rest read as a decimal exponent (saturating, see
// readExponent); anything else is skipped, so "21a5" is 215 and "12 34" is
// 1234. Whatever the locale, "." is the point.
double stringToReal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    i = 1;
  }
  std::string number = "0";
  bool inFraction = false;
  std::int32_t exponent = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      number += c;
    } else if (c == '.') {
      if (inFraction) break;
      inFraction = true;
      number += '.';
    } else if (c == 'E' || c == 'e') {
      exponent = readExponent(text.substr(i + 1));
      break;
    }
  }
  number += 'e';
  number += std::to_string(exponent);
  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: which one is told by the place of
    // the first significant digit, the exponent included ("1" followed by 400
    // zeros overflows as surely as "1e400").
    const std::size_t point = std::min(number.find('.'), number.find('e'));
    const std::size_t first = number.find_first_not_of("0.");
    std::int64_t order = exponent;
    if (first < point) {
      order += static_cast<std::int64_t>(point - first);
    } else {
      order -= static_cast<std::int64_t>(first - point - 1);
    }
    value = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

// 15 significant digits, "." as decimal point whatever the locale, never an
// exponent, no trailing zeros or bare trailing point.
std::string realToString(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";

  // "-d.dddddddddddddde+XX": to_chars never looks at the locale.
  char buffer[40];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const bool negative = scientific.front() == '-';
  if (negative) scientific.remove_prefix(1);
  const std::size_t ePos = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, ePos)) {
    if (c != '.') digits += c;
  }
  std::string_view exponentText = scientific.substr(ePos + 1);
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const auto intLength = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intLength) {
      out += digits;
      out.append(intLength - digits.size(), '0');
    } else {
      out += digits.substr(0, intLength);
      out += '.';
      out += digits.substr(intLength);
    }
  }
  return out;
}

// Rounds to the nearest integer, halves to even. NaN gives 0; values beyond
// the 32-bit range saturate.
std::int32_t realToInteger(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::nearbyint(value);
  if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace lotrix
