/*
 * Picks a text from the data point, the setting or the event, in that order, and moves it out
 * where the value already holds a string.
 */
#include "elements/read_text.h"

#include <utility>

namespace lotrix::detail {

namespace {

SharedText moveText(TData& value) {
  if (value.kind() == kStr) return std::move(value.sdata);
  return value.toText();
}

}  // namespace

SharedText takeText(const DataPoint& point, TData& event, const std::string& setting) {
  TData answer;
  if (point.read(answer)) return moveText(answer);
  if (!setting.empty() || event.isNull()) return SharedText(setting);
  return takeText(event);
}

SharedText takeText(TData& event) {
  if (event.isNull()) return {};
  SharedText text = moveText(event);
  // Only after the move: advancing replaces the part just read by the next one.
  event.advance();
  return text;
}

std::string takeStr(const DataPoint& point, TData& event, const std::string& setting) {
  return takeText(point, event, setting).take();
}

std::string takeStr(TData& event) { return takeText(event).take(); }

}  // namespace lotrix::detail
