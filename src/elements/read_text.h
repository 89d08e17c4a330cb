#pragma once
// Reading a text for an element by the data point rule of readStr(), but
// moving the string out of the answer or the event instead of copying it. The
// event is consumed exactly as readStr() consumes it (a multi-value moves on
// to its next part), so moving its string out changes nothing visible.

#include <string>

#include "core/points.h"

namespace lotrix::detail {

// The data point's answer; else the setting when it is non-empty or the event
// is empty; else the event's value as text.
std::string takeStr(const DataPoint& point, TData& event, const std::string& setting);

// The event's value as text (empty for an empty event); a multi-value moves on.
std::string takeStr(TData& event);

}  // namespace lotrix::detail
