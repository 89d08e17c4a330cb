#include "elements/mt_multi_data.h"

#include <utility>

namespace lotrix {

namespace {

// The first part of a multi-value, moved out, without the parts after it.
TData takeFirstPart(TData& value) {
  switch (value.kind()) {
    case kInt: return TData(value.idata);
    case kStr: return TData(std::move(value.sdata));
    case kReal: return TData(value.rdata);
    case kNoValue: return TData::noValue();
    default: return TData();
  }
}

}  // namespace

void THIMT_MultiData::split(TData& data) {
  // The parts are taken from a value of our own: nothing the outputs' chains
  // do to the caller's value can change what is left to fire.
  TData rest = std::move(data);
  data = TData();
  for (Event& output : outputs_) {
    TData part = takeFirstPart(rest);
    const bool more = rest.nextPart() != nullptr;
    output.fire(part);
    if (!more) break;
    rest.advance();
  }
}

}  // namespace lotrix
