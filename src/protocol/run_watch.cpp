/*
 * Decodes each record, passes it to the run rule and fires onRunStart within the same call.
 */
#include "protocol/run_watch.h"

#include "core/network_record.h"

namespace lotrix {

RunWatch::RunWatch() { nameElements({{decoder_, "decoder_"}}); }

void RunWatch::record(TData& data) {
  if (rule_.next(decoder_.decode(data.toText())) == RunRule::Step::Starts) onRunStart.fire();
}

void RunWatch::reset(TData&) { rule_.interrupt(); }

}  // namespace lotrix
