#pragma once
// The points of an element: action inputs, events and data points, the links
// between them and the synchronous, depth-first dispatch.
//
//   class THIFoo : NonCopyable {
//    public:
//     Input doWork = input<&THIFoo::work>(this, "doWork");
//     Event onDone{"onDone"};
//     DataPoint dataCount{"dataCount"};
//     DataSource getValue = source<&THIFoo::value>(this, "getValue");
//    private:
//     void work(TData& data);
//     void value(TData& out);
//   };
//   connect(foo.onDone, bar.doWork);
//   connect(bar.dataCount, foo.getValue);
//
// A point made with its name is written into the network's record while a
// recording is current (core/network_record.h), and so is every link; an
// unnamed one (a numbered point, or an input made for one call) is not.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "build_site.h"
#include "network_record.h"
#include "non_copyable.h"
#include "tdata.h"

namespace lotrix {

// An action input of an element, as a link to be stored in an event point.
struct Input {
  Link link;
};

namespace detail {

// Calls Method of the element at `target`, with the point's index when the
// method takes one: the one shape of every input handler and data getter.
template <auto Method, class C>
void callMember(void* target, TData& data, std::uint16_t index) {
  C* element = static_cast<C*>(target);
  if constexpr (std::is_invocable_v<decltype(Method), C*, TData&, std::uint16_t>) {
    (element->*Method)(data, index);
  } else {
    (void)index;
    (element->*Method)(data);
  }
}

}  // namespace detail

template <auto Method, class C>
Input input(C* self, std::uint16_t index = 0) {
  return Input{Link{&detail::callMember<Method, C>, self, index}};
}

inline PointId pointIdOf(const Input& to) {
  return {PointKind::kInput, reinterpret_cast<std::uintptr_t>(to.link.handler), to.link.target,
          to.link.index};
}

// An input of an element, by the member's name, for the network's record.
template <auto Method, class C>
Input input(C* self, const char* name) {
  Input made = input<Method>(self);
  network::addPoint(pointIdOf(made), self, name);
  return made;
}

// Calls the link and then, while the value carries the forward mark, the link
// it names, in a loop, so chains of pass-on elements do not nest. Does nothing
// while delivery is off.
void dispatch(Link link, TData& data);

// Runs an input directly, as an event linked to it would.
inline void call(const Input& to, TData& data) { dispatch(to.link, data); }
inline void call(const Input& to, TData&& data) { dispatch(to.link, data); }
inline void call(const Input& to) {
  TData data;
  dispatch(to.link, data);
}

// Where a link or a point was asked for while the network is built, for the
// messages of build errors: "control_panel.cpp:57 in <the function>", which
// names the container whose constructor makes the link.
std::string buildSite(const BuildSite& where);

// Throws std::out_of_range: "<owner> has no <kind> <n> (it has <count>), asked
// for at <site>".
[[noreturn]] void throwNoSuchPoint(std::string_view owner, std::string_view kind, std::size_t n,
                                   std::size_t count, const BuildSite& where);

// Point n of a numbered set of an element; a number past the last one
// throws as throwNoSuchPoint() does.
template <class Point>
Point& numberedPoint(std::vector<Point>& points, std::size_t n, std::string_view owner,
                     std::string_view kind, const BuildSite& where) {
  if (n >= points.size()) throwNoSuchPoint(owner, kind, n, points.size(), where);
  return points[n];
}

// An event point: at most one link; an unlinked event does nothing.
class Event {
 public:
  Event() = default;
  // `name` is the member's, for the network's record.
  explicit Event(const char* name) { network::addPoint(pointId(), this, name); }

  void fire(TData& data) const { dispatch(link_, data); }
  void fire(TData&& data) const { dispatch(link_, data); }
  void fire() const {
    TData data;
    dispatch(link_, data);
  }
  bool connected() const noexcept { return static_cast<bool>(link_); }

  // Hands `data` on to this event's link after the calling handler returns.
  void forward(TData& data) const noexcept { data.markForward(link_); }

  PointId pointId() const noexcept { return {PointKind::kEvent, 0, this, 0}; }

 private:
  friend void connect(Event& from, const Input& to, BuildSite where);
  Link link_;
  BuildSite linkedAt_;  // for the message of a second link
};

// Links an event to an input. An event carries one link; a second one is a
// construction error and throws std::logic_error naming both links' places.
void connect(Event& from, const Input& to,
             BuildSite where = BuildSite::current());

// The answering side of a data point.
using Getter = void (*)(void* target, TData& out, std::uint16_t index);

struct DataSource {
  Getter getter = nullptr;
  void* target = nullptr;
  std::uint16_t index = 0;
};

template <auto Method, class C>
DataSource source(C* self, std::uint16_t index = 0) {
  return DataSource{&detail::callMember<Method, C>, self, index};
}

inline PointId pointIdOf(const DataSource& to) {
  return {PointKind::kDataSource, reinterpret_cast<std::uintptr_t>(to.getter), to.target,
          to.index};
}

// A data source of an element, by the member's name, for the network's record.
template <auto Method, class C>
DataSource source(C* self, const char* name) {
  DataSource made = source<Method>(self);
  network::addPoint(pointIdOf(made), self, name);
  return made;
}

// A data point: the place from which an element reads a value on demand.
class DataPoint {
 public:
  DataPoint() = default;
  // `name` is the member's, for the network's record.
  explicit DataPoint(const char* name) { network::addPoint(pointId(), this, name); }

  // Asks the linked source. False, with `out` untouched, while delivery is
  // off or the point is unlinked; false also when the answer is the no-value
  // kind.
  bool read(TData& out) const;
  bool connected() const noexcept { return source_.getter != nullptr; }
  PointId pointId() const noexcept { return {PointKind::kDataPoint, 0, this, 0}; }

 private:
  friend void connect(DataPoint& from, const DataSource& to, BuildSite where);
  DataSource source_;
  BuildSite linkedAt_;  // for the message of a second link
};

// Links a data point to a source; a second link throws std::logic_error
// naming both links' places.
void connect(DataPoint& from, const DataSource& to,
             BuildSite where = BuildSite::current());

// Declares points that the design leaves unlinked, in the constructor of
// the container that makes their element, so that the network's check lets
// them be: markOptional(serialPort.dataBaud, serialPort.onWrite).
inline PointId pointIdOf(const Event& point) { return point.pointId(); }
inline PointId pointIdOf(const DataPoint& point) { return point.pointId(); }

template <class... Points>
void markOptional(const Points&... points) {
  if (network::recording()) (network::addOptional(pointIdOf(points)), ...);
}

// The numbered output events of an element (a hub, a splitter). Output n
// past the last one throws std::out_of_range naming the place that asked.
class NumberedOutputs : NonCopyable {
 public:
  Event& out(std::size_t n, BuildSite where = BuildSite::current()) {
    return numberedPoint(outputs_, n, owner_, "output", where);
  }

 protected:
  // `owner` names the element in messages.
  NumberedOutputs(std::size_t count, std::string_view owner) : outputs_(count), owner_(owner) {
    if (!network::recording()) return;
    for (std::size_t n = 0; n < count; ++n) {
      network::addPoint(outputs_[n].pointId(), this, "out", static_cast<int>(n));
    }
  }
  ~NumberedOutputs() = default;

  std::vector<Event> outputs_;

 private:
  std::string_view owner_;
};

// Reading a value for an element: the data point's answer when it has one;
// otherwise the element's own setting when it is set (non-zero, non-empty) or
// when the event carries nothing; otherwise the event's value itself, after
// which a multi-value moves on to its next part.
std::int32_t readInt(const DataPoint& point, TData& event, std::int32_t setting);
double readReal(const DataPoint& point, TData& event, double setting);
std::string readStr(const DataPoint& point, TData& event, const std::string& setting);

}  // namespace lotrix
