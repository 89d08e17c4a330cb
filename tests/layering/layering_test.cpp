// Every #include of the tree against the layering rules:
// - a file under src/<layer> includes headers of its own layer and of the
//   layers that the table of the top CMakeLists lets it use, nothing else of
//   the tree (tools and tests may include any);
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
  LayerRules() {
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
    if (layer.empty() || !uses_.at(layer).contains(used)) {
      return "layer " + (layer.empty() ? file.parent_path().string() : layer) +
             " may not use layer " + used;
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
    const fs::path beside = (kRoot / file).parent_path() / target;
    if (fs::exists(beside)) {
      const fs::path relative = fs::relative(fs::weakly_canonical(beside), kRoot);
      const std::string layer = layerOf(relative);
      if (!layer.empty()) return layer;
      return *relative.begin() == ".." ? "" : kOutside;
    }
    const fs::path fromSrc(target);
    const std::string first = fromSrc.begin()->string();
    return isLayer(first) ? first : "";
  }

  std::map<std::string, std::set<std::string>> uses_;
};

bool isSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp" || extension == ".inc";
}

TEST(Layering, EveryIncludeOfTheTreeKeepsTheRules) {
  const LayerRules rules;
  std::vector<std::string> breaks;
  int files = 0;
  std::set<std::string> layersSeen;
  for (const char* top : {"src", "tools", "tests", "fuzz", "bench"}) {
    if (!fs::exists(kRoot / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / top)) {
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      ++files;
      const fs::path file = fs::relative(entry.path(), kRoot);
      layersSeen.insert(rules.layerOf(file));
      for (const auto& [line, include] : includesOf(entry.path())) {
        const std::string rule = rules.broken(file, include);
        if (!rule.empty()) {
          breaks.push_back(file.string() + ":" + std::to_string(line) + ": " + include.target +
                           ": " + rule);
        }
      }
    }
  }
  // The scan reached the tree: every layer of the table has files.
  for (const std::string& layer : rules.layers()) {
    EXPECT_TRUE(layersSeen.contains(layer)) << "no file found in src/" << layer;
  }
  EXPECT_GT(files, 100);
  std::string all;
  for (const std::string& line : breaks) all += line + "\n";
  EXPECT_TRUE(breaks.empty()) << all;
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
