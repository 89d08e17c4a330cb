// Every #include of the tree against the layering rules:
// - a file under src/<layer> includes headers of its own layer and of the
//   layers that its row of the allowed-pairs table (the top CMakeLists'
//   LOTRIX_LAYERS) names, nothing else of the tree (tools and tests may
//   include any);
// - no file under src/ outside src/platform includes an operating-system
//   header;
// - nothing under src/core, src/elements, src/protocol or src/platform
//   includes a Qt Widgets header.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace lotrix {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = LOTRIX_SOURCE_DIR;

struct Include {
  std::string target;  // what stands between the quotes or angle brackets
  bool angled = false;
};

std::vector<std::pair<int, Include>> includesOf(const fs::path& file) {
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::pair<int, Include>> includes;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch match;
    if (std::regex_search(line, match, directive)) {
      includes.push_back({number, {match[2].str(), match[1].str() == "<"}});
    }
  }
  return includes;
}

bool isOsHeader(const std::string& header) {
  static const std::set<std::string> headers = {
      "unistd.h", "fcntl.h",  "termios.h", "poll.h",    "signal.h", "dirent.h", "pty.h",
      "pthread.h", "dlfcn.h", "libgen.h",  "syslog.h",  "grp.h",    "pwd.h",    "windows.h"};
  static const std::vector<std::string> folders = {"sys/", "linux/", "asm/", "arpa/", "netinet/",
                                                   "net/"};
  return headers.contains(header) ||
         std::any_of(folders.begin(), folders.end(),
                     [&](const std::string& folder) { return header.starts_with(folder); });
}

bool isQtWidgetsHeader(const std::string& header) {
  if (header == "QtWidgets" || header.starts_with("QtWidgets/")) return true;
  return header.starts_with('Q') && fs::exists(fs::path(LOTRIX_QT_WIDGETS_DIR) / header);
}

class LayerRules {
 public:
  // `root` is the tree's top folder.
  explicit LayerRules(fs::path root = kRoot) : root_(std::move(root)) {
    for (const std::string row : {
#include "layer_table.inc"
         }) {
      const auto colon = row.find(':');
      std::istringstream uses(row.substr(colon + 1));
      std::set<std::string>& allowed = uses_[row.substr(0, colon)];
      for (std::string used; uses >> used;) allowed.insert(used);
    }
  }

  bool isLayer(const std::string& name) const { return uses_.contains(name); }
  std::vector<std::string> layers() const {
    std::vector<std::string> names;
    for (const auto& [name, uses] : uses_) names.push_back(name);
    return names;
  }

  // The layer of a path relative to the root, or "" when it is in none.
  std::string layerOf(const fs::path& relative) const {
    auto part = relative.begin();
    if (part == relative.end() || *part != "src" || ++part == relative.end()) return "";
    return isLayer(part->string()) ? part->string() : "";
  }

  // What `include` in `file` (relative to the root) breaks, or "".
  std::string broken(const fs::path& file, const Include& include) const {
    if (file.begin() == file.end() || *file.begin() != "src") return "";
    const std::string layer = layerOf(file);
    if (include.angled) {
      if (isOsHeader(include.target) && layer != "platform") {
        return "an operating-system header outside src/platform";
      }
      static const std::set<std::string> withoutWidgets = {"core", "elements", "protocol",
                                                           "platform"};
      if (isQtWidgetsHeader(include.target) && withoutWidgets.contains(layer)) {
        return "a Qt Widgets header in layer " + layer;
      }
      return "";
    }
    const std::string used = layerOfQuoted(file, include.target);
    if (used == kOutside) return "a file outside src";
    if (used.empty() || used == layer) return "";
    if (layer.empty()) return "folder " + file.parent_path().generic_string() + " may not use layer " + used;
    if (!uses_.at(layer).contains(used)) {
      std::string allowed;
      for (const std::string& name : uses_.at(layer)) allowed += (allowed.empty() ? "" : ", ") + name;
      return "layer " + layer + " may not use layer " + used + " (it uses " +
             (allowed.empty() ? std::string("no other layer") : allowed) + ")";
    }
    return "";
  }

 private:
  static constexpr const char* kOutside = "(outside)";

  // The layer a quoted include reaches: next to the file first, then from
  // src/, where the layers' headers are found by their layer's name (also
  // generated ones). "" for a header of no layer, kOutside for one of the
  // tree outside src/.
  std::string layerOfQuoted(const fs::path& file, const std::string& target) const {
    const fs::path beside = (root_ / file).parent_path() / target;
    if (fs::exists(beside)) {
      const fs::path relative = fs::relative(fs::weakly_canonical(beside), root_);
      const std::string layer = layerOf(relative);
      if (!layer.empty()) return layer;
      return *relative.begin() == ".." ? "" : kOutside;
    }
    const fs::path fromSrc(target);
    const std::string first = fromSrc.begin()->string();
    return isLayer(first) ? first : "";
  }

  fs::path root_;
  std::map<std::string, std::set<std::string>> uses_;
};

bool isSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp" || extension == ".inc";
}

struct Scan {
  std::vector<std::string> breaks;  // "file:line: include: rule"
  int files = 0;
  std::set<std::string> layersSeen;
};

Scan scanTree(const fs::path& root) {
  const LayerRules rules(root);
  Scan scan;
  for (const char* top : {"src", "tools", "tests", "fuzz", "bench"}) {
    if (!fs::exists(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      ++scan.files;
      const fs::path file = fs::relative(entry.path(), root);
      scan.layersSeen.insert(rules.layerOf(file));
      for (const auto& [line, include] : includesOf(entry.path())) {
        const std::string rule = rules.broken(file, include);
        if (!rule.empty()) {
          scan.breaks.push_back(file.generic_string() + ":" + std::to_string(line) + ": " +
                                include.target + ": " + rule);
        }
      }
    }
  }
  return scan;
}

TEST(Layering, EveryIncludeOfTheTreeKeepsTheRules) {
  const Scan scan = scanTree(kRoot);
  // The scan reached the tree: every layer of the table has files.
  for (const std::string& layer : LayerRules().layers()) {
    EXPECT_TRUE(scan.layersSeen.contains(layer)) << "no file found in src/" << layer;
  }
  EXPECT_GT(scan.files, 100);
  std::string all;
  for (const std::string& line : scan.breaks) all += line + "\n";
  EXPECT_TRUE(scan.breaks.empty()) << all;
}

// An include planted in a tree of its own: protocol comes after ui in the
// build, yet the table gives it no use of ui.
TEST(Layering, APlantedIncludeFailsWithItsFileItsLineAndTheRule) {
  const fs::path root = fs::temp_directory_path() /
                        ("lotrix-layering-" + std::to_string(::getpid()));
  fs::create_directories(root / "src/protocol");
  std::ofstream(root / "src/protocol/planted.h") << "#pragma once\n"
                                                   "#include \"core/points.h\"\n"
                                                   "#include \"ui/label.h\"\n";
  const Scan scan = scanTree(root);
  fs::remove_all(root);
  EXPECT_EQ(scan.breaks, std::vector<std::string>{
                             "src/protocol/planted.h:3: ui/label.h: layer protocol may not use "
                             "layer ui (it uses core, elements)"});
}

// The names that points give the network's record are their members' own,
// so the printed graph and a constructor's connect() lines read alike.
TEST(PointNames, EveryNamedPointIsCalledAsItsMember) {
  static const std::regex member(R"re((?:Event|DataPoint) (\w+)\{"(\w+)"\})re");
  static const std::regex made(
      R"re((?:Input|DataSource) (\w+) = (?:input|source)<[^>]+>\(this, "(\w+)"\))re");
  int named = 0;
  std::string wrong;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (std::regex_search(line, match, member) || std::regex_search(line, match, made)) {
        ++named;
        if (match[1] != match[2]) {
          wrong += fs::relative(entry.path(), kRoot).string() + ":" + std::to_string(number) + ": " +
                   match[1].str() + " is named \"" + match[2].str() + "\"\n";
        }
      }
    }
  }
  EXPECT_GT(named, 100);
  EXPECT_TRUE(wrong.empty()) << wrong;
}

struct Case {
  const char* file;
  Include include;
  bool breaks;
};

TEST(Layering, EachKindOfBreakIsSeen) {
  const LayerRules rules;
  const Case cases[] = {
      // Layer uses, by name from src/ and beside the file.
      {"src/ui/x.cpp", {"core/tdata.h"}, false},
      {"src/ui/x.cpp", {"label.h"}, false},
      {"src/app/x.cpp", {"display/control_panel.h"}, false},
      {"src/app/x.cpp", {"core/version.h"}, false},  // generated in the build tree
      {"src/core/x.cpp", {"ui/label.h"}, true},
      {"src/core/x.cpp", {"../ui/label.h"}, true},
      {"src/platform/x.cpp", {"link/com.h"}, true},
      {"src/protocol/x.h", {"display/control_panel.h"}, true},
      // Pairs that a layer order would let through and the table does not.
      {"src/protocol/x.h", {"ui/label.h"}, true},
      {"src/protocol/x.cpp", {"link/com.h"}, true},
      {"src/platform/x.cpp", {"elements/block_find.h"}, true},
      {"src/ui/x.cpp", {"platform/serial_device.h"}, true},
      {"src/display/x.cpp", {"elements/switch.h"}, true},
      {"src/runlog/x.cpp", {"ui/label.h"}, true},
      {"src/core/x.h", {"../../tests/support/delivery_on.h"}, true},
      // Tools and tests may use any layer.
      {"tests/x.cpp", {"app/main_form.h"}, false},
      {"tools/decode/x.cpp", {"protocol/stream_decoder.h"}, false},
      // Operating-system headers.
      {"src/platform/x_posix.cpp", {"termios.h", true}, false},
      {"src/link/x.cpp", {"sys/ioctl.h", true}, true},
      {"src/app/x.cpp", {"unistd.h", true}, true},
      {"src/core/x.cpp", {"csignal", true}, false},  // the C++ library's, not the system's
      {"tools/sim/x.cpp", {"fcntl.h", true}, false},
      {"tests/x.cpp", {"signal.h", true}, false},
      // Qt Widgets.
      {"src/protocol/x.h", {"QWidget", true}, true},
      {"src/platform/x.h", {"QtWidgets/QLabel", true}, true},
      {"src/core/x.h", {"QString", true}, false},
      {"src/display/x.h", {"QWidget", true}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!rules.broken(c.file, c.include).empty(), c.breaks)
        << c.file << " including " << c.include.target;
  }
}

}  // namespace
}  // namespace lotrix
