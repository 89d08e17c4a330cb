#pragma once
// THIDelete: deletes `count` characters of a text, counted from the end.
//
//   doDelete   takes the incoming value as text, deletes the characters
//              [L - count - position + 2, ... + count) (1-based, L the text's
//              length) and fires onResult with the rest (string), by
//              forwarding. Only the part of that range that lies inside the
//              text is deleted, so position 0, count 3 removes the last two
//              characters (the last one of a one-character text), and a
//              range wholly outside the text, or a count <= 0, deletes
//              nothing.
//   onResult   the text after deletion.
//
//   THIDelete markerCutter({.position = 0, .count = 3});

#include <cstdint>
#include <string>
#include <utility>

#include "core/points.h"
#include "elements/from_end_range.h"
#include "elements/read_text.h"

namespace lotrix {

class THIDelete : NonCopyable {
 public:
  using Settings = FromEndSettings;

  explicit THIDelete(Settings settings) : settings_(settings) {}

  Input doDelete = input<&THIDelete::erase>(this, "doDelete");
  Event onResult{"onResult"};

 private:
  void erase(TData& data) {
    std::string text = detail::takeStr(data);
    const detail::ByteRange range =
        detail::fromEndRange(text.size(), settings_.position, settings_.count);
    text.erase(range.offset, range.length);
    data = TData(std::move(text));
    onResult.forward(data);
  }

  const Settings settings_;
};

}  // namespace lotrix
