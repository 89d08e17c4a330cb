/*
 * Gets a process window by name or from a TOML file. loadWindow() tries the built-in names, then
 * reads the file's bytes for parseWindowFile(), which parses them and has readWindow() fill and
 * check the window. The helpers throw Refusal with a line, and parseWindowFile() turns it, or the
 * parser's own error, into one text "file:line: reason", so that callers get a WindowLoad instead
 * of either exception.
 */
#include "review/window_file.h"

// Both macros configure toml++ and work only when defined before its header is included.
#define TOML_HEADER_ONLY 1
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "review/number_text.h"

namespace lotrix::review {
namespace {

struct Refusal {
  std::size_t line;
  std::string reason;
};

std::size_t lineOf(const toml::node& node) { return node.source().begin.line; }

double number(const toml::node& node, const std::string& key) {
  if (!node.is_number()) throw Refusal{lineOf(node), key + ": not a number"};
  const double value = *node.value<double>();
  // TOML floats include inf and nan; a nan would pass the comparison of min with max in
  // readLimit(), since comparisons with it are false.
  if (!std::isfinite(value)) throw Refusal{lineOf(node), key + ": not a finite number"};
  return value;
}

// A window's keys for figures are the index's column names, so a new row in kFigureTable is
// readable here too.
const FigureInfo* figureNamed(std::string_view key) {
  for (const FigureInfo& info : kFigureTable) {
    if (info.column == key) return &info;
  }
  return nullptr;
}

Limit readLimit(const toml::node& node, const std::string& column) {
  const toml::table* table = node.as_table();
  if (!table) throw Refusal{lineOf(node), column + ": not a table of min and max"};
  Limit limit;
  for (const auto& [key, value] : *table) {
    const std::string name(key.str());
    if (name == "min") {
      limit.low = number(value, column + ".min");
    } else if (name == "max") {
      limit.high = number(value, column + ".max");
    } else {
      throw Refusal{lineOf(value), "unknown key " + column + "." + name + " (min and max are known)"};
    }
  }
  // Must precede the next check, which reads limit.high whenever there is a min.
  if (limit.low && !limit.high) {
    throw Refusal{lineOf(node), column + ": a min needs a max (the process window index needs both ends)"};
  }
  // Equal ends are refused too: 250 to 250 has a half width of 0, and judge() takes no PWI from
  // that.
  if (limit.low && *limit.low >= *limit.high) {
    throw Refusal{lineOf(node), column + ": min " + numberText(*limit.low) + " is not below max " +
                                    numberText(*limit.high)};
  }
  if (!limit.low && *limit.high <= 0.0) {
    throw Refusal{lineOf(node), column + ": max " + numberText(*limit.high) +
                                    " is not above 0, the low end a max alone takes"};
  }
  return limit;
}

ProcessWindow readWindow(const toml::table& root, const std::string& defaultName) {
  ProcessWindow window;
  window.name = defaultName;
  std::optional<double> liquidus, soakMin, soakMax;
  std::size_t liquidusLine = 1, soakLine = 1;
  for (const auto& [key, node] : root) {
    const std::string name(key.str());
    if (name == "name") {
      const std::optional<std::string> text = node.value<std::string>();
      if (!text || text->empty()) throw Refusal{lineOf(node), "name: not a text"};
      window.name = *text;
    } else if (name == "liquidus_c") {
      liquidus = number(node, name);
      liquidusLine = lineOf(node);
    } else if (name == "soak_min_c") {
      soakMin = number(node, name);
      soakLine = lineOf(node);
    } else if (name == "soak_max_c") {
      soakMax = number(node, name);
    } else if (const FigureInfo* info = figureNamed(name)) {
      window.limit(info->id) = readLimit(node, name);
    } else {
      throw Refusal{lineOf(node), "unknown key " + name};
    }
  }
  for (const auto& [value, key] : {std::pair{liquidus, "liquidus_c"}, std::pair{soakMin, "soak_min_c"},
                                   std::pair{soakMax, "soak_max_c"}}) {
    if (!value) throw Refusal{1, std::string(key) + " is missing"};
  }
  window.thresholds = {*liquidus, *soakMin, *soakMax};
  if (!(*soakMin < *soakMax)) {
    throw Refusal{soakLine, "soak_min_c " + numberText(*soakMin) + " is not below soak_max_c " +
                                numberText(*soakMax)};
  }
  // Equal is allowed: with a liquidus_c of 217, a soak_max_c of 217 passes and 218 is refused.
  if (!(*soakMax <= *liquidus)) {
    throw Refusal{liquidusLine, "liquidus_c " + numberText(*liquidus) + " is below soak_max_c " +
                                    numberText(*soakMax)};
  }
  const Limit& peak = window.limit(FigureId::Peak);
  // The low end is used, or the max when it stands alone; a window without peak limits skips this.
  // With a peak from 235, a liquidus of 234 passes and 235 does not.
  if (const std::optional<double> peakLow = peak.low ? peak.low : peak.high; peakLow && !(*liquidus < *peakLow)) {
    throw Refusal{liquidusLine, "liquidus_c " + numberText(*liquidus) + " is not below the peak's " +
                                    (peak.low ? "min " : "max ") + numberText(*peakLow)};
  }
  return window;
}

}  // namespace

WindowLoad parseWindowFile(std::string_view text, const std::string& fileName) {
  // Through char8_t, so that the name is taken as UTF-8 on Windows as well, not in the code page.
  // "lines/paste.toml" gives "paste".
  const std::u8string stem8 =
      std::filesystem::path(std::u8string(fileName.begin(), fileName.end())).stem().u8string();
  const std::string stem(stem8.begin(), stem8.end());
  try {
    const toml::table root = toml::parse(text, fileName);
    return {readWindow(root, stem), {}};
  } catch (const toml::parse_error& error) {
    return {std::nullopt, fileName + ":" + std::to_string(error.source().begin.line) + ": " +
                              std::string(error.description())};
  } catch (const Refusal& refusal) {
    return {std::nullopt, fileName + ":" + std::to_string(refusal.line) + ": " + refusal.reason};
  }
}

WindowLoad loadWindow(const std::filesystem::path& nameOrFile) {
  const std::u8string name8 = nameOrFile.u8string();
  const std::string name(name8.begin(), name8.end());
  if (std::optional<ProcessWindow> builtIn = builtInWindow(name)) return {std::move(builtIn), {}};
  std::ifstream in(nameOrFile, std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // istreambuf_iterator leaves the stream's state alone, so a failed stream here is one that did
  // not open. An empty file goes on and is refused for its missing liquidus_c.
  if (!in && !in.eof()) {
    return {std::nullopt, name + ": cannot read the window file (built in: " + builtInWindowNames() + ")"};
  }
  return parseWindowFile(bytes, name);
}

}  // namespace lotrix::review
