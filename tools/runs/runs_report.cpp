/*
 * Turns one RunSummary into text, either as a readable table or as one line of JSON. Both forms
 * walk kFigureTable, so figures come out in the table's order and under its column names. The
 * table adds a verdict and a deviation line only when the summary holds them, while the JSON keeps
 * the same keys for each run and writes null instead. The helpers share no state; they only return
 * strings, and writing them out is left to the caller.
 */
#include "runs/runs_report.h"

#include "review/number_text.h"

namespace lotrix::runs {
namespace {

using review::FigureId;
using review::FigureInfo;
using review::kFigureTable;
using review::numberText;

// Width counts bytes, not characters. Text that already fills the width is returned whole rather
// than cut, so a long value shifts its row but loses nothing. With right set the fill goes in
// front: "245" at width 10 gets seven leading blanks.
std::string padded(std::string text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

// An open side stays blank around the two dots: a low of 40 and a high of 90 give "40..90", a low
// of 217 alone gives "217..". A limit that is not judged gives an empty string.
std::string limitText(const review::Limit& limit) {
  if (!limit.judged()) return {};
  return (limit.low ? numberText(*limit.low) : std::string()) + ".." +
         (limit.high ? numberText(*limit.high) : std::string());
}

// Without a verdict no figure counts as out.
bool isOut(const review::RunSummary& summary, FigureId id) {
  if (!summary.verdict) return false;
  for (const FigureId out : summary.verdict->out) {
    if (out == id) return true;
  }
  return false;
}

std::string jsonString(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    // Where plain char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test
    // below 0x20; the cast keeps them out of the escape branch.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string jsonNumber(const std::optional<double>& value) { return value ? numberText(*value) : "null"; }

std::string jsonColumns(const std::vector<FigureId>& ids) {
  std::string out = "[";
  for (const FigureId id : ids) {
    // Past the first entry out is longer than the opening bracket, and that is what calls for a
    // comma. An empty list gives "[]".
    out += (out.size() > 1 ? "," : "") + jsonString(std::string(review::figureInfo(id).column));
  }
  return out + "]";
}

// "peak -7.5 °C, TAL +2 s, time to peak +20 s, largest gap -12 °C at 85 s"
std::string deviationText(const review::Deviation& d) {
  const auto signedText = [](const std::optional<double>& value, const char* unit) {
    if (!value) return std::string("-");
    // A negative number brings its own minus sign, so only values above zero get a plus; zero
    // stays bare.
    return (*value > 0 ? "+" : "") + numberText(*value) + unit;
  };
  std::string text = "peak " + signedText(d.peak, " °C") + ", TAL " + signedText(d.timeAboveLiquidus, " s") +
                     ", time to peak " + signedText(d.timeToPeak, " s") + ", largest gap ";
  if (!d.maxDeviation) return text + "- (no common time)";
  // Relies on maxDeviationAt being set whenever maxDeviation is; it is dereferenced here without a
  // test.
  return text + signedText(d.maxDeviation, " °C") + " at " + numberText(*d.maxDeviationAt) + " s";
}

}  // namespace

// The window may be null; the rows then carry no limits and no in or out remark. The verdict line
// depends on the summary alone.
std::string tableText(const review::RunSummary& s, const review::ProcessWindow* window) {
  std::string text = s.file + ": " + (s.start.empty() ? "no start time" : s.start);
  if (!s.profile.empty()) text += ", profile " + s.profile;
  if (s.duration) text += ", " + numberText(*s.duration) + " s";
  text += "\n";
  for (const FigureInfo& info : kFigureTable) {
    const review::Figure& figure = s.figures[info.id];
    // The name is padded to 26 on its right and the value to 10 on its left, so that names line up
    // at the start and numbers at the end.
    std::string line = "  " + padded(std::string(info.column), 26, false) +
                       padded(figure.value ? numberText(*figure.value) : "-", 10, true);
    const review::Limit* limit = window ? &window->limit(info.id) : nullptr;
    std::string remark = limit && limit->judged() ? padded(limitText(*limit), 12, true) +
                                                        (isOut(s, info.id) ? "  out" : "  in")
                                                  : std::string();
    // Follows a judged limit's remark as "in, incomplete"; without one it stands alone after two
    // blanks.
    if (figure.incomplete) remark += remark.empty() ? "  incomplete" : ", incomplete";
    line += remark;
    text += line + "\n";
  }
  if (s.verdict) {
    text += "  " + s.paste + ": " + (s.verdict->in ? "in the window" : "out of the window") + ", PWI " +
            (s.verdict->pwi ? numberText(*s.verdict->pwi) + " %" : std::string("-"));
    if (!s.verdict->out.empty()) text += ", out: " + review::figureColumns(s.verdict->out);
    text += "\n";
  }
  if (s.deviation) text += "  against " + s.reference + ": " + deviationText(*s.deviation) + "\n";
  return text;
}

std::string jsonLine(const review::RunSummary& s) {
  std::string out = "{\"start\":" + jsonString(s.start) + ",\"file\":" + jsonString(s.file) +
                    ",\"profile\":" + jsonString(s.profile) + ",\"duration_s\":" + jsonNumber(s.duration);
  for (const FigureInfo& info : kFigureTable) {
    out += ",\"" + std::string(info.column) + "\":" + jsonNumber(s.figures[info.id].value);
  }
  if (s.verdict) {
    out += ",\"paste\":" + jsonString(s.paste) + ",\"pwi\":" + jsonNumber(s.verdict->pwi) +
           ",\"verdict\":" + (s.verdict->in ? "\"in\"" : "\"out\"") + ",\"out\":" + jsonColumns(s.verdict->out);
  } else {
    // The same four keys as in the branch above, so a reader can look them up whether or not the
    // run was judged.
    out += ",\"paste\":null,\"pwi\":null,\"verdict\":null,\"out\":null";
  }
  out += ",\"incomplete\":" + jsonColumns(review::incompleteFigures(s.figures));
  out += ",\"stop\":" + (s.stop.empty() ? std::string("null") : jsonString(s.stop));
  out += ",\"station\":" + (s.station.empty() ? std::string("null") : jsonString(s.station));
  // Both returns close the object and end the line, so a new key has to be added before this point
  // or to both of them.
  if (!s.deviation) return out + ",\"reference\":null,\"max_dev_c\":null,\"max_dev_at_s\":null}\n";
  return out + ",\"reference\":" + jsonString(s.reference) + ",\"max_dev_c\":" + jsonNumber(s.deviation->maxDeviation) +
         ",\"max_dev_at_s\":" + jsonNumber(s.deviation->maxDeviationAt) + "}\n";
}

}  // namespace lotrix::runs
