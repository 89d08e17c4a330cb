#include "elements/block_find.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "elements/read_text.h"

namespace lotrix {

namespace {

constexpr auto kMaxConsumed = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

// string_view::find for a marker of a few bytes: each candidate's first byte
// is found by memchr and the others are compared in place, with no call of
// memcmp per candidate (records hold many a marker's first byte).
std::size_t findMarker(std::string_view text, std::string_view marker, std::size_t from) {
  const std::size_t n = marker.size();
  if (from > text.size() || text.size() - from < n) return std::string_view::npos;
  const char* const begin = text.data();
  const char* const last = begin + (text.size() - n);  // the last place a marker fits
  for (const char* at = begin + from; at <= last; ++at) {
    at = static_cast<const char*>(std::memchr(at, marker[0], static_cast<std::size_t>(last - at) + 1));
    if (!at) break;
    std::size_t same = 1;
    while (same < n && at[same] == marker[same]) ++same;
    if (same == n) return static_cast<std::size_t>(at - begin);
  }
  return std::string_view::npos;
}

}  // namespace

THIBlockFind::THIBlockFind(Settings settings) : settings_(std::move(settings)) {
  if (settings_.start.empty() || settings_.end.empty()) {
    throw std::invalid_argument("block search needs a start and an end marker");
  }
}

void THIBlockFind::search(TData& data) {
  // The text is a value of our own: what the found blocks set off cannot
  // change it.
  const SharedText text = detail::takeText(dataText, data, {});
  const std::string_view all = text.view();
  const std::string_view start(settings_.start);
  const std::string_view end(settings_.end);
  const bool included = settings_.markers == Included;

  consumed_ = 0;
  std::size_t from = 0;
  std::size_t done = 0;
  for (;;) {
    const std::size_t open = findMarker(all, start, from);
    if (open == std::string_view::npos) {
      const std::size_t partial = start.size() - 1;  // bytes that may begin a start marker
      done = std::max(from, all.size() > partial ? all.size() - partial : 0);
      break;
    }
    const std::size_t inner = open + start.size();
    const std::size_t close = findMarker(all, end, inner);
    if (close == std::string_view::npos) {
      done = open;
      break;
    }
    const std::size_t after = close + end.size();
    from = settings_.resume == AtEnd ? close : after;
    consumed_ = static_cast<std::int32_t>(std::min<std::size_t>(from, kMaxConsumed));
    if (settings_.maxBlock != 0 && after - open > settings_.maxBlock) continue;
    const std::string_view block =
        included ? all.substr(open, after - open) : all.substr(inner, close - inner);
    onSearch.fire(TData(block));
  }
  consumed_ = static_cast<std::int32_t>(std::min(done, kMaxConsumed));

  data = TData();
  onEndSearch.forward(data);
}

}  // namespace lotrix
