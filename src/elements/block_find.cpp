#include "elements/block_find.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "elements/read_text.h"

namespace lotrix {

THIBlockFind::THIBlockFind(Settings settings) : settings_(std::move(settings)) {
  if (settings_.start.empty() || settings_.end.empty()) {
    throw std::invalid_argument("block search needs a start and an end marker");
  }
}

void THIBlockFind::search(TData& data) {
  // The text is a local string: what the found blocks set off cannot change it.
  const std::string text = detail::takeStr(dataText, data, {});
  const std::string_view all(text);
  const std::string_view start(settings_.start);
  const std::string_view end(settings_.end);
  const bool included = settings_.markers == Included;

  std::size_t from = 0;
  for (;;) {
    const std::size_t open = all.find(start, from);
    if (open == std::string_view::npos) break;
    const std::size_t inner = open + start.size();
    const std::size_t close = all.find(end, inner);
    if (close == std::string_view::npos) break;
    from = close + end.size();
    const std::string_view block =
        included ? all.substr(open, from - open) : all.substr(inner, close - inner);
    onSearch.fire(TData(block));
  }

  data = TData();
  onEndSearch.forward(data);
}

}  // namespace lotrix
