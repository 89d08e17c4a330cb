#include "protocol/run_watch.h"

namespace lotrix {

void RunWatch::record(TData& data) {
  if (rule_.next(decoder_.decode(data.toText())) == RunRule::Step::Starts) onRunStart.fire();
}

void RunWatch::reset(TData&) { rule_.interrupt(); }

}  // namespace lotrix
