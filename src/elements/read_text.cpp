#include "elements/read_text.h"

#include <utility>

namespace lotrix::detail {

namespace {

std::string moveText(TData& value) {
  if (value.kind() == kStr) return std::move(value.sdata);
  return value.toStr();
}

}  // namespace

std::string takeStr(const DataPoint& point, TData& event, const std::string& setting) {
  TData answer;
  if (point.read(answer)) return moveText(answer);
  if (!setting.empty() || event.isNull()) return setting;
  return takeStr(event);
}

std::string takeStr(TData& event) {
  if (event.isNull()) return {};
  std::string text = moveText(event);
  event.advance();
  return text;
}

}  // namespace lotrix::detail
