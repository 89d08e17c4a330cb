/*
 * Links points while the network is built and carries values along those links at run time.
 * connect() checks both ends, stores the target in the event or data point and reports the link to
 * a current recording. Events push values through dispatch(), while data points pull them through
 * read(), on which the three typed readers build.
 */
#include "points.h"

#include <stdexcept>
#include <string>

#include "delivery.h"

namespace lotrix {

void dispatch(Link link, TData& data) {
  // Tested once per dispatch, so a chain that has begun runs on even if delivery is turned off
  // midway.
  if (!Delivery::enabled()) return;
  // A handler that passes the value on returns before the next one is called, so a long chain does
  // not deepen the stack. A null handler, as in an unlinked event, ends the loop.
  while (link.handler) {
    link.handler(link.target, data, link.index);
    if (!data.forwardMarked()) return;
    link = data.takeForward();
  }
}

std::string buildSite(const BuildSite& where) {
  std::string_view file = where.file_name();
  if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  return std::string(file) + ":" + std::to_string(where.line()) + " in " + where.function_name();
}

void throwNoSuchPoint(std::string_view owner, std::string_view kind, std::size_t n,
                      std::size_t count, const BuildSite& where) {
  throw std::out_of_range(std::string(owner) + " has no " + std::string(kind) + " " +
                          std::to_string(n) + " (it has " + std::to_string(count) +
                          "), asked for at " + buildSite(where));
}

namespace {

[[noreturn]] void throwLinkedTwice(std::string_view point, const BuildSite& first,
                                   const BuildSite& second) {
  throw std::logic_error(std::string(point) + " is already linked: first at " +
                         buildSite(first) + ", again at " + buildSite(second));
}

}  // namespace

void connect(Event& from, const Input& to, BuildSite where) {
  if (!to.link) {
    throw std::logic_error("link to an input that does not exist, at " + buildSite(where));
  }
  // Both checks come before the assignments, so a refused link leaves the first one and its site
  // intact.
  if (from.link_) throwLinkedTwice("event point", from.linkedAt_, where);
  from.link_ = to.link;
  from.linkedAt_ = where;
  // The input's id is built from the handler, target and index stored in the link, so it equals
  // the id recorded when the named input was made.
  if (network::recording()) network::addLink(from.pointId(), pointIdOf(to), where);
}

void connect(DataPoint& from, const DataSource& to, BuildSite where) {
  if (!to.getter) {
    throw std::logic_error("data link to a point that does not exist, at " + buildSite(where));
  }
  if (from.source_.getter) throwLinkedTwice("data point", from.linkedAt_, where);
  from.source_ = to;
  from.linkedAt_ = where;
  if (network::recording()) network::addLink(from.pointId(), pointIdOf(to), where);
}

bool DataPoint::read(TData& out) const {
  if (!source_.getter || !Delivery::enabled()) return false;
  // The source fills a local value, so `out` keeps its content when the answer is no value.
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
  // Only the last path uses up the event. With setting 3 an event holding 5 then 7 gives 3 and
  // stays as it is; with setting 0 it gives 5 and moves on to 7.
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
