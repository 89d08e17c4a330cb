#pragma once
// THIStrCat: joins two texts.
//
//   doStrCat    the first part is the incoming value as text; the second is
//               dataSecond's answer, else the `second` setting when
//               non-empty, else the next part of a multi-value (or ""). Fires
//               onResult with first + second (string), by forwarding.
//   onResult    the joined text.
//   dataSecond  where the second part is read from (optional).
//
//   THIStrCat suffixAdder("END");

#include <string>
#include <utility>

#include "core/points.h"
#include "elements/read_text.h"

namespace lotrix {

class THIStrCat : NonCopyable {
 public:
  explicit THIStrCat(std::string second = {}) : second_(std::move(second)) {}

  Input doStrCat = input<&THIStrCat::strCat>(this, "doStrCat");
  Event onResult{"onResult"};
  DataPoint dataSecond{"dataSecond"};

 private:
  void strCat(TData& data) {
    std::string text = detail::takeStr(data);
    text += detail::takeText(dataSecond, data, second_).view();
    data = TData(std::move(text));
    onResult.forward(data);
  }

  const std::string second_;
};

}  // namespace lotrix
