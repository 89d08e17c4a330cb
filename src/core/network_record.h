#pragma once
// The element network as data. While a NetworkRecording is current on a
// thread, every named point made there, every link that connect() makes and every
// container built through buildContainer() is written into its
// NetworkRecord; the record can then be checked (requireComplete) and
// printed (core/network_dot.h). Without a recording nothing is written, and
// at run time nothing is: points are made and linked only while the network
// is built.
//
//   NetworkRecord network;
//   std::unique_ptr<MainContainer> form;
//   {
//     NetworkRecording recording(network);
//     form = buildContainer<MainContainer>(options);
//   }
//   network.requireComplete();
//
// A point is known by its identity: an event or a data point by its
// address, an input or a data source by what it calls (function, object and
// index), so the Input that a numbered accessor hands out each time is one
// point. A container names its elements (nameElements); a point belongs to
// the innermost named element whose object holds it.
//
// The rules that requireComplete() checks, for every point made inside a
// container:
// - an event and a data point are linked, unless declared optional;
// - an input and a data source of a container's edge (the wrapper's in(n)
//   and data(n) outside, the inner edge's out(n) inside) are linked to;
// - a link joins points of the container whose constructor makes it (its
//   own elements, its inner edge and the wrappers of its child containers),
//   never a point inside another container;
// - every point belongs to a named element, and each container is built in
//   a scope of its own.
//
// Threads: a recording belongs to the thread that made it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "build_site.h"
#include "non_copyable.h"
#include "type_name.h"

namespace lotrix {

enum class PointKind : std::uint8_t { kEvent, kInput, kDataPoint, kDataSource };

struct PointId {
  PointKind kind = PointKind::kEvent;
  std::uintptr_t code = 0;       // what an input or a data source calls
  const void* object = nullptr;  // the event or data point; the input's or source's target
  std::uint16_t index = 0;
  bool operator==(const PointId&) const = default;
};

class NetworkRecord {
 public:
  static constexpr std::size_t kNoScope = static_cast<std::size_t>(-1);

  // A container (or another network-building object) under construction.
  struct Scope {
    std::string name;
    BuildSite site;                // its constructor, once it has said so
    std::size_t parent = kNoScope;
    const void* wrapper = nullptr; // the wrapper that holds it, if any
  };
  struct Element {
    const void* address = nullptr;
    std::size_t size = 0;
    std::string name;
    std::string type;
    std::size_t scope = kNoScope;
  };
  struct Point {
    PointId id;
    const void* holder = nullptr;  // the object it is part of, inside its element
    std::size_t extent = 0;        // that object's size
    std::string name;              // "onRead", or "out" of out(2)
    int number = -1;               // of a numbered point
    std::size_t scope = kNoScope;
    bool edge = false;             // an input or source that must be linked to
  };
  struct LinkEntry {
    PointId from;
    PointId to;
    std::size_t scope = kNoScope;
    BuildSite site;
  };

  const std::vector<Scope>& scopes() const noexcept { return scopes_; }
  const std::vector<Element>& elements() const noexcept { return elements_; }
  const std::vector<Point>& points() const noexcept { return points_; }
  const std::vector<LinkEntry>& links() const noexcept { return links_; }
  bool isOptional(const PointId& id) const;

  // The recorded point of `id`, or nullptr.
  const Point* find(const PointId& id) const;
  // The innermost named element that holds the point, or nullptr.
  const Element* elementOf(const Point& point) const;
  // "decoder.fieldHub": the names of the elements that hold the element,
  // outermost first, and its own.
  std::string pathOf(const Element& element) const;
  // "serialPort.onRead", "decoder.fieldHub.out(3)": the path of the point's
  // element and the point's own name.
  std::string nameOf(const Point& point) const;
  // "onRead", "out(3)".
  static std::string labelOf(const Point& point);
  std::string nameOf(const PointId& id) const;
  // The scope's name, "" for none.
  std::string scopeName(std::size_t scope) const;

  // What breaks the rules above, one line each; empty when nothing does.
  std::vector<std::string> problems() const;
  // Throws std::logic_error with the problems, one per line.
  void requireComplete() const;

 private:
  friend class NetworkRecording;
  friend class ContainerScope;
  friend struct NetworkWriter;

  std::vector<Scope> scopes_;
  std::vector<Element> elements_;
  std::vector<Point> points_;
  std::vector<LinkEntry> links_;
  std::vector<PointId> optional_;
  std::vector<std::string> buildProblems_;
};

// Makes `record` the one that this thread writes into, until it goes.
// Recordings do not nest.
class NetworkRecording : NonCopyable {
 public:
  explicit NetworkRecording(NetworkRecord& record);
  ~NetworkRecording();
};

// Opens the scope of one container while it is built; does nothing when no
// recording is current. buildContainer() and the wrappers open it.
class ContainerScope : NonCopyable {
 public:
  explicit ContainerScope(std::string_view name, const void* wrapper = nullptr);
  ~ContainerScope();

 private:
  std::size_t outer_ = NetworkRecord::kNoScope;
  bool open_ = false;
};

// One element and the name its container gives it.
struct NamedElement {
  template <class T>
  NamedElement(const T& element, const char* elementName)
      : address(&element), size(sizeof(T)), name(elementName), type(detail::kTypeName<T>) {}

  const void* address;
  std::size_t size;
  const char* name;
  std::string_view type;
};

// What the points and the containers write while a recording is current;
// each does nothing otherwise.
// Without a recording each costs one load of a process-wide count: networks
// are also built where no one records them (a tool's, a test's, the
// fuzzer's for every input).
namespace network {

namespace detail {
extern std::atomic<int> g_recordings;  // current on any thread
bool recordingHere() noexcept;         // current on this thread
void addPoint(const PointId& id, const void* holder, std::size_t extent, const char* name,
              int number, bool edge);
void addLink(const PointId& from, const PointId& to, const BuildSite& where);
void addElement(const NamedElement& element);
void addOptional(const PointId& id);
void containerBuilt(const BuildSite& where);
}  // namespace detail

inline bool recording() noexcept {
  return detail::g_recordings.load(std::memory_order_relaxed) != 0 && detail::recordingHere();
}

// `holder` is the object the point is part of (the point itself for an
// event or a data point; the element for a numbered point, an input or a
// source). The name is a C string, measured only when it is recorded.
template <class Holder>
void addPoint(const PointId& id, const Holder* holder, const char* name, int number = -1,
              bool edge = false) {
  if (recording()) detail::addPoint(id, holder, sizeof(Holder), name, number, edge);
}
inline void addLink(const PointId& from, const PointId& to, const BuildSite& where) {
  if (recording()) detail::addLink(from, to, where);
}
inline void addOptional(const PointId& id) {
  if (recording()) detail::addOptional(id);
}
// Called by every container's constructor: where the container is built.
inline void containerBuilt(const BuildSite& where) {
  if (recording()) detail::containerBuilt(where);
}

}  // namespace network

// Names elements of the container being built, in creation order:
//   nameElements({{mainForm, "mainForm"}, {serialPort, "serialPort"}});
inline void nameElements(std::initializer_list<NamedElement> elements) {
  if (!network::recording()) return;
  for (const NamedElement& element : elements) network::detail::addElement(element);
}

}  // namespace lotrix
