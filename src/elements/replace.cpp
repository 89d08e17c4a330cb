#include "elements/replace.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "elements/read_text.h"

namespace lotrix {

THIReplace::THIReplace(Settings settings) : settings_(std::move(settings)) {
  if (settings_.from.empty()) throw std::invalid_argument("nothing to replace");
}

void THIReplace::replace(TData& data) {
  std::string text = detail::takeStr(data);
  const std::string_view from(settings_.from);
  std::size_t hit = text.find(from);
  if (hit != std::string::npos) {
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    const std::string_view all(text);
    while (hit != std::string::npos) {
      out.append(all.substr(done, hit - done));
      out.append(settings_.to);
      done = hit + from.size();
      hit = all.find(from, done);
    }
    out.append(all.substr(done));
    text = std::move(out);
  }
  data = TData(std::move(text));
  onResult.forward(data);
}

}  // namespace lotrix
