#pragma once
// THIReplace: replaces every occurrence of a substring by another.
//
//   doReplace  takes the incoming value as text, replaces each occurrence of
//              `from` by `to` (left to right, not overlapping, the inserted
//              text never searched again) and fires onResult with the result
//              (string), by forwarding.
//   onResult   the text after replacement.
//
//   THIReplace blankRemover({.from = " ", .to = ""});

#include <string>

#include "core/points.h"

namespace lotrix {

class THIReplace : NonCopyable {
 public:
  struct Settings {
    std::string from;
    std::string to;
  };

  // Throws std::invalid_argument for an empty `from`.
  explicit THIReplace(Settings settings);

  Input doReplace = input<&THIReplace::replace>(this, "doReplace");
  Event onResult{"onResult"};

 private:
  void replace(TData& data);

  const Settings settings_;
};

}  // namespace lotrix
