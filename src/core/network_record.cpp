/*
 * Collects the network while it is built, then answers questions about it and checks it. A
 * recording makes one record current for its thread; container scopes move the current scope
 * index, and the writer stamps that index on each point, link and element it appends. The writer
 * uses the current record without testing it, so calls must come through the inline functions that
 * ask recording() first. Afterwards, points are matched to elements by comparing address ranges,
 * and problems() combines these matches with the links and scopes.
 */
#include "network_record.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "points.h"

namespace lotrix {

namespace {

// The recording of this thread and the scope being built in it.
struct Current {
  NetworkRecord* record = nullptr;
  std::size_t scope = NetworkRecord::kNoScope;
};
// One per thread, so two threads can each fill a record of their own at the same time.
thread_local Current t_current;

// Names without the namespaces, which every name of the network shares (an
// unnamed one as each compiler spells it).
std::string withoutNamespace(std::string_view name) {
  std::string text(name);
  for (const std::string_view prefix : {"lotrix::", "{anonymous}::", "(anonymous namespace)::"}) {
    // The search resumes where the text was cut, because the rest has moved up to that place:
    // "lotrix::A<lotrix::B>" becomes "A<lotrix::B>" and then "A<B>".
    for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
      text.erase(at, prefix.size());
    }
  }
  return text;
}

// Uses the same four fields as PointId's ==, so the sets in problems() and the lookup in find()
// agree on what one point is.
auto keyOf(const PointId& id) { return std::tuple(id.kind, id.code, id.object, id.index); }

struct IdLess {
  bool operator()(const PointId& a, const PointId& b) const { return keyOf(a) < keyOf(b); }
};

std::string_view kindWord(PointKind kind) {
  switch (kind) {
    case PointKind::kEvent:
      return "event point";
    case PointKind::kInput:
      return "input";
    case PointKind::kDataPoint:
      return "data point";
    case PointKind::kDataSource:
      return "data source";
  }
  return "point";
}

// These two kinds store a link and are the `from` side of connect(); the other two are what links
// lead to.
bool holdsLink(PointKind kind) { return kind == PointKind::kEvent || kind == PointKind::kDataPoint; }

}  // namespace

// Writes into the current record; the record's own members stay private.
struct NetworkWriter {
  static void add(NetworkRecord::Point point) {
    point.scope = t_current.scope;
    t_current.record->points_.push_back(std::move(point));
  }
  static void add(NetworkRecord::LinkEntry link) {
    link.scope = t_current.scope;
    t_current.record->links_.push_back(link);
  }
  static void add(NetworkRecord::Element element) {
    element.scope = t_current.scope;
    t_current.record->elements_.push_back(std::move(element));
  }
  static void addOptional(const PointId& id) { t_current.record->optional_.push_back(id); }
  static void containerBuilt(const BuildSite& where) {
    NetworkRecord& record = *t_current.record;
    // The first container to report takes the current scope by setting its site. A report with no
    // scope open, or in a scope whose site is already set, means that a container has no scope of
    // its own; that is kept as a problem instead of thrown, and problems() lists it first.
    if (t_current.scope == NetworkRecord::kNoScope ||
        record.scopes_[t_current.scope].site.line() != 0) {
      record.buildProblems_.push_back("the container built at " + buildSite(where) +
                                      " has no scope of its own: build it with buildContainer() "
                                      "or hold it in a wrapper");
      return;
    }
    record.scopes_[t_current.scope].site = where;
  }
};

NetworkRecording::NetworkRecording(NetworkRecord& record) {
  // Thrown before anything changes, and the destructor does not run for a failed constructor, so
  // the recording already current goes on undisturbed.
  if (t_current.record) throw std::logic_error("a network recording is already current");
  t_current = {&record, NetworkRecord::kNoScope};
  // Relaxed order is enough: a thread sees its own increment, and a count raised by another thread
  // only leads on to the thread-local test in recordingHere().
  network::detail::g_recordings.fetch_add(1, std::memory_order_relaxed);
}

NetworkRecording::~NetworkRecording() {
  t_current = {};
  network::detail::g_recordings.fetch_sub(1, std::memory_order_relaxed);
}

ContainerScope::ContainerScope(std::string_view name, const void* wrapper) {
  NetworkRecord* record = t_current.record;
  if (!record) return;
  open_ = true;
  outer_ = t_current.scope;
  // The scope current until now becomes the parent. With scope 0 open, a new one gets index 1 and
  // parent 0; after it closes, the next gets index 2, again with parent 0. Entries are not
  // removed, so indexes stored in points and links stay valid.
  record->scopes_.push_back({withoutNamespace(name), BuildSite(), outer_, wrapper});
  t_current.scope = record->scopes_.size() - 1;
}

ContainerScope::~ContainerScope() {
  // If the recording ended first, the current state is already reset, and restoring the old index
  // would leave a scope without a record.
  if (open_ && t_current.record) t_current.scope = outer_;
}

namespace network::detail {

std::atomic<int> g_recordings{0};

bool recordingHere() noexcept { return t_current.record != nullptr; }

void addPoint(const PointId& id, const void* holder, std::size_t extent, const char* name,
              int number, bool edge) {
  // The scope is left out here because add() fills it in; the name is copied into the record.
  NetworkWriter::add(NetworkRecord::Point{.id = id,
                                          .holder = holder,
                                          .extent = extent,
                                          .name = std::string(name),
                                          .number = number,
                                          .edge = edge});
}

void addLink(const PointId& from, const PointId& to, const BuildSite& where) {
  NetworkWriter::add(NetworkRecord::LinkEntry{.from = from, .to = to, .site = where});
}

void addElement(const NamedElement& element) {
  NetworkWriter::add(NetworkRecord::Element{.address = element.address,
                                            .size = element.size,
                                            .name = std::string(element.name),
                                            .type = withoutNamespace(element.type)});
}

void addOptional(const PointId& id) { NetworkWriter::addOptional(id); }

void containerBuilt(const BuildSite& where) { NetworkWriter::containerBuilt(where); }

}  // namespace network::detail

bool NetworkRecord::isOptional(const PointId& id) const {
  return std::find(optional_.begin(), optional_.end(), id) != optional_.end();
}

const NetworkRecord::Point* NetworkRecord::find(const PointId& id) const {
  // A point recorded more than once is found as its first entry. The pointer leads into the
  // vector, so it must not be kept across further recording.
  const auto at = std::find_if(points_.begin(), points_.end(),
                               [&](const Point& point) { return point.id == id; });
  return at == points_.end() ? nullptr : &*at;
}

namespace {

bool holds(const NetworkRecord::Element& element, const void* address) {
  const auto* begin = static_cast<const char*>(element.address);
  const auto* at = static_cast<const char*>(address);
  // The end is exclusive: an element of 100 bytes at 1000 holds 1000 to 1099, not 1100. The std
  // comparison objects give a total order even for pointers into unrelated objects, which the
  // built-in operators do not promise.
  return std::less_equal<>()(begin, at) && std::less<>()(at, begin + element.size);
}

// Whether the element holds the whole of `size` bytes at `address`.
bool holdsAll(const NetworkRecord::Element& element, const void* address, std::size_t size) {
  const auto* at = static_cast<const char*>(address);
  // For that same element, 40 bytes at 1070 start inside but end at 1110, past 1100, so they are
  // not held.
  return holds(element, at) &&
         std::less_equal<>()(at + size, static_cast<const char*>(element.address) + element.size);
}

bool encloses(const NetworkRecord::Element& outer, const NetworkRecord::Element& inner) {
  // Strictly larger, so an element never encloses itself and pathOf() does not repeat its name.
  return outer.size > inner.size && holdsAll(outer, inner.address, inner.size);
}

}  // namespace

// The smallest element that holds the whole holder wins: a point in a 64-byte hub inside a
// 400-byte decoder belongs to the hub, whichever was named first.
const NetworkRecord::Element* NetworkRecord::elementOf(const Point& point) const {
  const Element* innermost = nullptr;
  for (const Element& element : elements_) {
    // The first named of equal size is the inner one: an element names its
    // parts while it is built, before its container names it.
    if (holdsAll(element, point.holder, point.extent) &&
        (!innermost || element.size < innermost->size)) {
      innermost = &element;
    }
  }
  return innermost;
}

std::string NetworkRecord::pathOf(const Element& element) const {
  std::vector<const Element*> outer;
  for (const Element& candidate : elements_) {
    if (encloses(candidate, element)) outer.push_back(&candidate);
  }
  // Of nested objects the larger is the outer one, so sorting by falling size puts the outermost
  // name first.
  std::sort(outer.begin(), outer.end(),
            [](const Element* a, const Element* b) { return a->size > b->size; });
  std::string path;
  for (const Element* enclosing : outer) path += enclosing->name + ".";
  return path + element.name;
}

std::string NetworkRecord::nameOf(const Point& point) const {
  const Element* element = elementOf(point);
  return (element ? pathOf(*element) : std::string("(an unnamed element)")) + "." + labelOf(point);
}

std::string NetworkRecord::labelOf(const Point& point) {
  // A negative number marks a point without one, so number 0 still prints, as "out(0)".
  if (point.number < 0) return point.name;
  return point.name + "(" + std::to_string(point.number) + ")";
}

std::string NetworkRecord::nameOf(const PointId& id) const {
  if (const Point* point = find(id)) return nameOf(*point);
  return "a point not made in this network";
}

std::string NetworkRecord::scopeName(std::size_t scope) const {
  // kNoScope is the largest std::size_t, so the bounds test also turns it into the empty name.
  return scope < scopes_.size() ? scopes_[scope].name : std::string();
}

std::vector<std::string> NetworkRecord::problems() const {
  std::vector<std::string> found = buildProblems_;
  std::set<PointId, IdLess> linkedFrom, linkedTo;
  for (const LinkEntry& link : links_) {
    linkedFrom.insert(link.from);
    linkedTo.insert(link.to);
  }
  // Indexes scopes_ unchecked; both loops below skip kNoScope before they call it.
  auto where = [this](std::size_t scope) {
    const Scope& s = scopes_[scope];
    std::string text = "of " + s.name;
    if (s.site.line() != 0) text += " (built at " + buildSite(s.site) + ")";
    return text;
  };

  std::set<PointId, IdLess> seen;
  for (const Point& point : points_) {
    // The scope is tested first, so a point recorded outside every container does not enter `seen`
    // and hide a later entry of the same identity inside one. Repeated entries are judged once, by
    // the first.
    if (point.scope == kNoScope || !seen.insert(point.id).second) continue;
    const std::string described =
        std::string(kindWord(point.id.kind)) + " " + nameOf(point) + " " + where(point.scope);
    // Comes before the optional test: declaring a point optional excuses a missing link, not a
    // missing element name.
    if (!elementOf(point)) found.push_back(described + " belongs to no named element");
    if (isOptional(point.id)) continue;
    // Points that store a link need an outgoing one. Inputs and sources need an incoming one only
    // when marked as edge, so an ordinary input may stay unlinked.
    if (holdsLink(point.id.kind) && !linkedFrom.contains(point.id)) {
      found.push_back(described + " is not linked: link it or declare it optional");
    } else if (point.edge && !linkedTo.contains(point.id)) {
      found.push_back(described + " is not linked to: link it or declare it optional");
    }
  }

  for (const LinkEntry& link : links_) {
    if (link.scope == kNoScope) continue;
    // Each end is judged by itself, so one link can add two lines. Scopes must be equal: a point
    // of a nested container is as foreign as one outside.
    for (const PointId& end : {link.from, link.to}) {
      const Point* point = find(end);
      const std::string site = "the link at " + buildSite(link.site) + " " + where(link.scope);
      if (!point) {
        found.push_back(site + " reaches a point not made in this network");
      } else if (point->scope != link.scope) {
        found.push_back(site + " reaches " + nameOf(*point) +
                        (point->scope == kNoScope ? std::string(" outside every container")
                                                  : " inside " + scopes_[point->scope].name) +
                        ": link through the container's points");
      }
    }
  }
  return found;
}

void NetworkRecord::requireComplete() const {
  // Gathers all problems before throwing, so a single failure shows the whole list.
  const std::vector<std::string> found = problems();
  if (found.empty()) return;
  std::string message = "the element network is not complete:";
  for (const std::string& line : found) message += "\n  " + line;
  throw std::logic_error(message);
}

}  // namespace lotrix
