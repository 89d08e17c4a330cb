#pragma once
// Reading a text for an element by the data point rule of readStr(), but
// moving the text out of the answer or the event instead of copying it. The
// event is consumed exactly as readStr() consumes it (a multi-value moves on
// to its next part), so moving its text out changes nothing visible.

#include <string>

#include "core/points.h"

namespace lotrix::detail {

// The data point's answer; else the setting when it is non-empty or the event
// is empty; else the event's value as text. The bytes stay shared with every
// other copy of the value: for an element that only reads them.
SharedText takeText(const DataPoint& point, TData& event, const std::string& setting);

// The event's value as text (empty for an empty event); a multi-value moves on.
SharedText takeText(TData& event);

// As takeText(), as a string of the element's own to change.
std::string takeStr(const DataPoint& point, TData& event, const std::string& setting);
std::string takeStr(TData& event);

}  // namespace lotrix::detail
