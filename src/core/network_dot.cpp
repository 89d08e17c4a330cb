/*
 * Turns a network record into the text of one Graphviz digraph. Constructing the writer walks the
 * recorded points and makes a node for the innermost element that holds each, so the nodes exist
 * before any text is written. Writing then emits nodes and nested clusters scope by scope, next
 * the link edges, last the dotted lines from wrappers. Nodes are keyed by addresses inside the
 * record, so the record must stay unchanged while the writer lives.
 */
#include "network_dot.h"

#include <map>
#include <string_view>
#include <vector>

namespace lotrix {

namespace {

// A quoted DOT string; "\n" in `text` stays a line break of the label.
std::string quoted(std::string_view text) {
  // A backslash is kept single only right before an n: a\nb keeps its line break, a\tb becomes
  // a\\tb, and a backslash at the very end is doubled.
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\' && !(i + 1 < text.size() && text[i + 1] == 'n')) {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string fileAndLine(const BuildSite& site) {
  std::string_view file = site.file_name();
  if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  return std::string(file) + ":" + std::to_string(site.line());
}

class DotWriter {
 public:
  explicit DotWriter(const NetworkRecord& record) : record_(record) {
    for (const NetworkRecord::Point& point : record.points()) nodeOf(point);
  }

  std::string write() {
    out_ = "digraph network {\n"
           "  graph [rankdir=LR, fontsize=12, labeljust=l];\n"
           "  node [shape=box, fontsize=10];\n"
           "  edge [fontsize=8];\n";
    writeScope(NetworkRecord::kNoScope, "  ");
    for (const NetworkRecord::LinkEntry& link : record_.links()) writeLink(link);
    writeHolds();
    out_ += "}\n";
    return out_;
  }

 private:
  struct Node {
    std::string id;
    std::string label;
    std::size_t scope;
  };

  // The node of the point's element, made on first use; points of no named
  // element share one node per scope.
  const Node* nodeOf(const NetworkRecord::Point& point) {
    const NetworkRecord::Element* element = record_.elementOf(point);
    // Without an element the key is the address of a map entry made per scope; std::map does not
    // move its entries, so the key stays valid as more scopes are added.
    const void* key = element ? static_cast<const void*>(element) : &unnamed_[point.scope];
    const auto found = nodes_.find(key);
    if (found != nodes_.end()) return &found->second;
    Node node{"n" + std::to_string(nodes_.size()),
              element ? record_.pathOf(*element) + "\\n" + element->type : "(unnamed)",
              element ? element->scope : point.scope};
    order_.push_back(key);
    return &nodes_.emplace(key, std::move(node)).first->second;
  }

  const Node* nodeOf(const PointId& id) {
    const NetworkRecord::Point* point = record_.find(id);
    return point ? nodeOf(*point) : nullptr;
  }

  std::string labelOf(const PointId& id) const {
    const NetworkRecord::Point* point = record_.find(id);
    return point ? NetworkRecord::labelOf(*point) : "?";
  }

  void writeScope(std::size_t scope, const std::string& indent) {
    for (const void* key : order_) {
      const Node& node = nodes_.at(key);
      if (node.scope == scope) out_ += indent + node.id + " [label=" + quoted(node.label) + "];\n";
    }
    const auto& scopes = record_.scopes();
    for (std::size_t inner = 0; inner < scopes.size(); ++inner) {
      // A parent is opened before its inner scopes and so has the lower index, which means the
      // recursion ends.
      if (scopes[inner].parent != scope) continue;
      std::string label = scopes[inner].name;
      if (scopes[inner].site.line() != 0) label += "\\n" + fileAndLine(scopes[inner].site);
      // Graphviz boxes a subgraph when its name starts with "cluster"; the index keeps two scopes
      // of the same name apart.
      out_ += indent + "subgraph cluster_" + std::to_string(inner) + " {\n";
      out_ += indent + "  label=" + quoted(label) + ";\n";
      writeScope(inner, indent + "  ");
      out_ += indent + "}\n";
    }
  }

  void writeLink(const NetworkRecord::LinkEntry& link) {
    // A recorded point already has its node from the constructor, so these lookups add none; a
    // node added here would be missing from the clusters written before.
    const Node* from = nodeOf(link.from);
    const Node* to = nodeOf(link.to);
    if (!from || !to) {
      // A point made outside the recording: the link still gets its edge.
      out_ += "  outside [label=\"(outside the network)\", shape=plaintext];\n";
    }
    const std::string label =
        labelOf(link.from) + " -> " + labelOf(link.to) + "\\n" + fileAndLine(link.site);
    // For data, `from` is the reader, so the edge is written reader first and dir=back moves the
    // arrowhead to the reader's end.
    const bool data = link.from.kind == PointKind::kDataPoint;
    out_ += "  " + (from ? from->id : "outside") + " -> " + (to ? to->id : "outside") +
            " [label=" + quoted(label) + (data ? ", style=dashed, dir=back" : "") + "];\n";
  }

  // Each wrapper to the inner edge of the container it holds.
  void writeHolds() {
    const auto& scopes = record_.scopes();
    for (std::size_t scope = 0; scope < scopes.size(); ++scope) {
      const Node* wrapper = nullptr;
      const Node* edit = nullptr;
      for (const NetworkRecord::Element& element : record_.elements()) {
        const auto node = nodes_.find(&element);
        // An element that got no node cannot be an end of the dotted line, and the line needs both
        // ends.
        if (node == nodes_.end()) continue;
        if (element.scope == scopes[scope].parent && element.address == scopes[scope].wrapper) {
          wrapper = &node->second;
        }
        if (element.scope == scope && element.name == "edit") edit = &node->second;
      }
      if (wrapper && edit) {
        out_ += "  " + wrapper->id + " -> " + edit->id + " [style=dotted, arrowhead=none];\n";
      }
    }
  }

  const NetworkRecord& record_;
  std::map<const void*, Node> nodes_;
  // Iterating nodes_ would follow addresses, which can change from run to run; this order follows
  // the recording.
  std::vector<const void*> order_;  // of the nodes, as first met
  std::map<std::size_t, char> unnamed_;
  std::string out_;
};

}  // namespace

std::string networkDot(const NetworkRecord& record) { return DotWriter(record).write(); }

}  // namespace lotrix
