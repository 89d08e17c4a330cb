#include "points.h"

#include <stdexcept>

#include "delivery.h"

namespace lotrix {

void dispatch(Link link, TData& data) {
  if (!Delivery::enabled()) return;
  while (link.handler) {
    link.handler(link.target, data, link.index);
    if (!data.forwardMarked()) return;
    link = data.takeForward();
  }
}

void connect(Event& from, const Input& to) {
  if (!to.link) throw std::logic_error("link to an input that does not exist");
  if (from.link_) throw std::logic_error("event point is already linked");
  from.link_ = to.link;
}

void connect(DataPoint& from, const DataSource& to) {
  if (!to.getter) throw std::logic_error("data link to a point that does not exist");
  if (from.source_.getter) throw std::logic_error("data point is already linked");
  from.source_ = to;
}

bool DataPoint::read(TData& out) const {
  if (!source_.getter || !Delivery::enabled()) return false;
  TData answer;
  source_.getter(source_.target, answer, source_.index);
  if (answer.isNoValue()) return false;
  out = std::move(answer);
  return true;
}

namespace {

template <class T, class Convert, class IsSet>
T readWithFallback(const DataPoint& point, TData& event, const T& setting, Convert convert,
                   IsSet isSet) {
  TData answer;
  if (point.read(answer)) return convert(answer);
  if (isSet(setting) || event.isNull()) return setting;
  T value = convert(event);
  event.advance();
  return value;
}

}  // namespace

std::int32_t readInt(const DataPoint& point, TData& event, std::int32_t setting) {
  return readWithFallback(
      point, event, setting, [](const TData& d) { return d.toInt(); },
      [](std::int32_t s) { return s != 0; });
}

double readReal(const DataPoint& point, TData& event, double setting) {
  return readWithFallback(
      point, event, setting, [](const TData& d) { return d.toReal(); },
      [](double s) { return s != 0.0; });
}

std::string readStr(const DataPoint& point, TData& event, const std::string& setting) {
  return readWithFallback(
      point, event, setting, [](const TData& d) { return d.toStr(); },
      [](const std::string& s) { return !s.empty(); });
}

}  // namespace lotrix
