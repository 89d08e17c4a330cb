#pragma once
// THIMT_MultiData: splits a multi-value into its parts.
//
//   doData  fires out(0) with the value's first part, out(1) with the second
//           and so on, in order, each part on its own (without the parts
//           after it) and each only after the previous output's chain has
//           finished. A plain value is a multi-value of one part. Parts past
//           the last output are dropped; outputs past the last part do not
//           fire; an unlinked output does nothing.
//
//   THIMT_MultiData namePicker(2);

#include <cstddef>

#include "core/points.h"

namespace lotrix {

class THIMT_MultiData : public NumberedOutputs {
 public:
  explicit THIMT_MultiData(std::size_t outputs) : NumberedOutputs(outputs, "THIMT_MultiData") {}

  Input doData = input<&THIMT_MultiData::split>(this, "doData");

 private:
  void split(TData& data);
};

}  // namespace lotrix
