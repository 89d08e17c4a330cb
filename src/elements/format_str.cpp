#include "elements/format_str.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "elements/read_text.h"

namespace lotrix {

THIFormatStr::THIFormatStr(std::size_t arguments, std::string mask)
    : mask_(std::move(mask)), args_(arguments) {
  if (!network::recording()) return;
  for (std::size_t n = 0; n < arguments; ++n) {
    network::addPoint(args_[n].pointId(), this, "dataArg", static_cast<int>(n + 1));
  }
}

DataPoint& THIFormatStr::dataArg(std::size_t n, BuildSite where) {
  if (n == 0 || n > args_.size()) {
    throw std::out_of_range("THIFormatStr has no argument " + std::to_string(n) + " (it has 1 to " +
                            std::to_string(args_.size()) + "), asked for at " + buildSite(where));
  }
  return args_[n - 1];
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The argument named by the digits at the start of `digits`: the longest
// prefix whose value is in 1..count. Returns its number and sets `used` to
// the digits it took; 0 when no prefix names an argument.
std::size_t argumentAt(std::string_view digits, std::size_t count, std::size_t& used) {
  std::size_t best = 0;
  std::size_t value = 0;
  for (std::size_t i = 0; i < digits.size() && isDigit(digits[i]); ++i) {
    value = value * 10 + static_cast<std::size_t>(digits[i] - '0');
    if (value > count) break;
    if (value >= 1) {
      best = value;
      used = i + 1;
    }
  }
  return best;
}

}  // namespace

void THIFormatStr::format(TData& data) {
  std::vector<SharedText> values;
  values.reserve(args_.size());
  std::size_t total = mask_.size();
  for (const DataPoint& arg : args_) {
    values.push_back(detail::takeText(arg, data, {}));
    total += values.back().size();
  }

  std::string out;
  out.reserve(total);
  const std::string_view mask(mask_);
  std::size_t i = 0;
  while (i < mask.size()) {
    const std::size_t percent = mask.find('%', i);
    if (percent == std::string_view::npos) {
      out.append(mask.substr(i));
      break;
    }
    out.append(mask.substr(i, percent - i));
    i = percent + 1;
    if (i < mask.size() && mask[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::size_t used = 0;
    if (const std::size_t n = argumentAt(mask.substr(i), values.size(), used)) {
      out.append(values[n - 1].view());
      i += used;
    } else {
      out += '%';
    }
  }

  // The result and the event share the filled mask's bytes.
  result_ = SharedText(std::move(out));
  data = TData(result_);
  onResult.forward(data);
}

}  // namespace lotrix
