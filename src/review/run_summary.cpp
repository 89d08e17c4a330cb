/*
 * Condenses a read run into a RunSummary and writes it as a row of the CSV index. summarizeRun()
 * computes the figures, then the deviation and the verdict where a reference or a window is given.
 * columns() holds one table of names and text functions, from which indexHeader() and indexRow()
 * both write, so a header and its rows agree in count and order.
 */
#include "review/run_summary.h"

#include <array>
#include <functional>

#include "protocol/record_csv.h"
#include "review/number_text.h"

namespace lotrix::review {
namespace {

std::string optionalNumber(const std::optional<double>& value) {
  return value ? numberText(*value) : std::string();
}

// Whether `text` ends with a stamp YYYYMMDD-HHMMSS.
bool endsWithStamp(std::string_view text) {
  // A 'd' takes any digit and '-' only itself, so the shape is checked but not the date:
  // 99999999-999999 passes.
  constexpr std::string_view kShape = "dddddddd-dddddd";
  if (text.size() < kShape.size()) return false;
  const std::string_view tail = text.substr(text.size() - kShape.size());
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = tail[i] >= '0' && tail[i] <= '9';
    if (kShape[i] == 'd' ? !digit : tail[i] != '-') return false;
  }
  return true;
}

// `text` returns the bare value, which indexRow() passes through csvField(); names go into the
// header as they are, so they must hold no comma, quote or line end.
struct Column {
  std::string name;
  std::function<std::string(const RunSummary&)> text;
};

// The order here is the order in the file, with the figures in kFigureTable's order after
// duration_s.
std::vector<Column> makeColumns() {
  std::vector<Column> columns = {
      {"start", [](const RunSummary& s) { return s.start; }},
      {"file", [](const RunSummary& s) { return s.file; }},
      {"profile", [](const RunSummary& s) { return s.profile; }},
      {"duration_s", [](const RunSummary& s) { return optionalNumber(s.duration); }},
  };
  for (const FigureInfo& info : kFigureTable) {
    columns.push_back({std::string(info.column), [id = info.id](const RunSummary& s) {
                         return optionalNumber(s.figures[id].value);
                       }});
  }
  // Absent parts give empty texts. pwi can be empty beside a verdict, when a judged figure is
  // absent.
  const std::vector<Column> verdictAndAfter = {
      {"paste", [](const RunSummary& s) { return s.paste; }},
      {"pwi", [](const RunSummary& s) { return s.verdict ? optionalNumber(s.verdict->pwi) : ""; }},
      {"verdict", [](const RunSummary& s) { return s.verdict ? (s.verdict->in ? "in" : "out") : ""; }},
      {"out", [](const RunSummary& s) { return s.verdict ? figureColumns(s.verdict->out) : ""; }},
      {"incomplete", [](const RunSummary& s) { return figureColumns(incompleteFigures(s.figures)); }},
      {"stop", [](const RunSummary& s) { return s.stop; }},
      {"station", [](const RunSummary& s) { return s.station; }},
      {"reference", [](const RunSummary& s) { return s.reference; }},
      {"max_dev_c", [](const RunSummary& s) { return s.deviation ? optionalNumber(s.deviation->maxDeviation) : ""; }},
      {"max_dev_at_s",
       [](const RunSummary& s) { return s.deviation ? optionalNumber(s.deviation->maxDeviationAt) : ""; }},
  };
  columns.insert(columns.end(), verdictAndAfter.begin(), verdictAndAfter.end());
  return columns;
}

const std::vector<Column>& columns() {
  static const std::vector<Column> table = makeColumns();
  return table;
}

}  // namespace

RunSummary summarizeRun(const RunRecording& run, std::string file, const ProcessWindow* window,
                        const ReferenceRun* reference) {
  RunSummary summary;
  summary.start = run.start;
  // Must come before the next line, which moves `file` away.
  summary.station = stationInRunFileName(file);
  summary.file = std::move(file);
  summary.profile = run.profile;
  summary.duration = run.duration;
  const Thresholds& thresholds = window ? window->thresholds : defaultThresholds();
  summary.figures = computeFigures(run.curve, thresholds);
  if (reference) {
    summary.reference = reference->file;
    summary.deviation = computeDeviation(run.curve, summary.figures, reference->recording.curve,
                                         computeFigures(reference->recording.curve, thresholds));
  }
  if (window) {
    summary.paste = window->name;
    summary.verdict = judge(summary.figures, *window);
  }
  return summary;
}

std::string stationInRunFileName(std::string_view name) {
  constexpr std::string_view kPrefix = "lotrix-";
  constexpr std::string_view kContinues = "-continues-";
  constexpr std::size_t kStamp = 15;
  if (!name.starts_with(kPrefix) || !name.ends_with(".csv")) return {};
  // The prefix and the suffix cannot overlap, so the length does not go below 0. "lotrix-bench
  // 2-20260301-120000.csv" leaves "bench 2-20260301-120000".
  std::string_view stem = name.substr(kPrefix.size(), name.size() - kPrefix.size() - 4);
  // Takes one continuation off, 11 + 15 characters: "bench
  // 2-20260301-120000-continues-20260301-130000" becomes "bench 2-20260301-120000".
  if (endsWithStamp(stem) && stem.size() >= kStamp + kContinues.size() &&
      stem.substr(stem.size() - kStamp - kContinues.size(), kContinues.size()) == kContinues) {
    stem.remove_suffix(kStamp + kContinues.size());
  }
  if (!endsWithStamp(stem)) return {};
  stem.remove_suffix(kStamp);
  // Without a station the stem was the stamp alone and is now empty. Dashes within a name stay:
  // "bench-2-" gives "bench-2".
  if (stem.size() < 2 || stem.back() != '-') return {};
  stem.remove_suffix(1);
  return std::string(stem);
}

std::string indexHeader() {
  std::string header;
  for (const Column& column : columns()) header += (header.empty() ? "" : ",") + column.name;
  return header + "\r\n";
}

std::string indexRow(const RunSummary& summary) {
  std::string row;
  // A flag, not row.empty(): with an empty start the row can still be empty at the second column,
  // and its comma would be lost.
  bool first = true;
  for (const Column& column : columns()) {
    if (!first) row += ',';
    first = false;
    row += csvField(column.text(summary));
  }
  return row + "\r\n";
}

// The ";" lets a whole list stand in one field of the comma-separated row; no ids give an empty
// text.
std::string figureColumns(const std::vector<FigureId>& ids) {
  std::string text;
  for (const FigureId id : ids) text += (text.empty() ? "" : ";") + std::string(figureInfo(id).column);
  return text;
}

std::vector<FigureId> incompleteFigures(const RunFigures& figures) {
  std::vector<FigureId> ids;
  for (const FigureInfo& info : kFigureTable) {
    if (figures[info.id].incomplete) ids.push_back(info.id);
  }
  return ids;
}

}  // namespace lotrix::review
