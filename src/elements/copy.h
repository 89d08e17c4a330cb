#pragma once
// THICopy: copies `count` characters of a text, counted from the end.
//
//   doCopy     reads the text (dataText's answer, else the incoming value),
//              then the count (dataCount's answer, else the count setting
//              when non-zero, else the incoming value), and fires onResult
//              with the characters [L - count - position + 2, ... + count)
//              (1-based, L the text's length), by forwarding. Only the part
//              of that range inside the text is copied: position 1, count n
//              gives the last n characters (the whole text when n > L), and
//              a count <= 0 or a range wholly outside the text gives "".
//   onResult   the copied text (string).
//   dataText   where the text is read from (optional).
//   dataCount  where the count is read from (optional).
//
//   THICopy tailCopier({.position = 1});  // count from the incoming value

#include <cstdint>
#include <string>

#include "core/points.h"
#include "elements/from_end_range.h"
#include "elements/read_text.h"

namespace lotrix {

class THICopy : NonCopyable {
 public:
  using Settings = FromEndSettings;

  explicit THICopy(Settings settings) : settings_(settings) {}

  Input doCopy = input<&THICopy::copy>(this, "doCopy");
  Event onResult{"onResult"};
  DataPoint dataText{"dataText"};
  DataPoint dataCount{"dataCount"};

 private:
  void copy(TData& data) {
    SharedText text = detail::takeText(dataText, data, {});
    const std::int32_t count = readInt(dataCount, data, settings_.count);
    const detail::ByteRange range = detail::fromEndRange(text.size(), settings_.position, count);
    // The whole text passes on as it is, sharing its bytes.
    if (range.length != text.size()) text = SharedText(text.view().substr(range.offset, range.length));
    data = TData(std::move(text));
    onResult.forward(data);
  }

  const Settings settings_;
};

}  // namespace lotrix
