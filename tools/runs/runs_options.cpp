/*
 * Turns the arguments into Options in two stages. The loop reads them from left to right, storing
 * option values and collecting the rest as inputs, and stops at the first mistake. The checks
 * after it then decide whether the options fit together, which can only be known once all are
 * read. runJob relies on those checks and does not repeat them.
 */
#include "runs/runs_options.h"

#include <string_view>

namespace lotrix::runs {

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  Options options;
  bool outputGiven = false;
  auto fail = [](std::string error) { return ParsedOptions{std::nullopt, std::move(error)}; };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    std::string_view name = arg;
    // Split at the first "=" only, so "--paste=a=b" gives the value "a=b".
    std::optional<std::string> value;
    if (arg.starts_with("--")) {
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        value = std::string(arg.substr(eq + 1));
      }
    }
    // Steps `i` over a value that stands as its own argument, so it is not collected as an input.
    // A next argument that starts with "-" is taken as well.
    auto takeValue = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    // Returns the failure to pass on, or nullopt when the value was stored. A filled string
    // doubles as the mark that the option was given, which works because empty values are refused:
    // in "--paste x --paste y" the second finds "x" and fails.
    auto valueOf = [&](std::string& into) -> std::optional<ParsedOptions> {
      if (!into.empty()) return fail(std::string(name) + " may be given once");
      const std::optional<std::string> text = takeValue();
      if (!text || text->empty()) return fail(std::string(name) + " needs a value");
      into = *text;
      return std::nullopt;
    };

    if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--version" && !value) {
      options.version = true;
    } else if ((name == "--csv" || name == "--json") && !value) {
      // One flag covers both forms, so a repeat and a mix are refused alike; the checks after the
      // loop use it too.
      if (outputGiven) return fail("--csv and --json may be given once, one of them");
      outputGiven = true;
      options.output = name == "--csv" ? Output::Csv : Output::Json;
    } else if (name == "--paste") {
      if (auto failed = valueOf(options.paste)) return *failed;
    } else if (name == "--reference") {
      if (auto failed = valueOf(options.reference)) return *failed;
    } else if (name == "--index") {
      if (auto failed = valueOf(options.indexFolder)) return *failed;
    } else if (name == "--print-paste") {
      if (auto failed = valueOf(options.printPaste)) return *failed;
    } else if (arg.size() > 1 && arg.front() == '-') {
      return fail("unknown option " + std::string(arg));
    } else {
      // A lone "-" also lands here and is kept as an ordinary path.
      options.inputs.push_back(std::string(arg));
    }
  }
  // Leaves before the checks below, so that --help needs no FILE. A mistake found in the loop
  // still wins over it.
  if (options.help || options.version) return {options, {}};
  // Three forms are told apart: --print-paste stands alone; --index allows --paste and --reference
  // but no inputs or output form; anything else needs at least one input.
  if (!options.printPaste.empty()) {
    if (!options.inputs.empty() || !options.indexFolder.empty() || !options.paste.empty() ||
        !options.reference.empty() || outputGiven) {
      return fail("--print-paste takes no other option and no FILE");
    }
  } else if (!options.indexFolder.empty()) {
    if (!options.inputs.empty() || outputGiven) return fail("--index takes no FILE, --csv or --json");
  } else if (options.inputs.empty()) {
    return fail("no FILE.csv or DIR given");
  }
  return {options, {}};
}

// The built-in windows are named by hand in this text, while runJob's error message takes them
// from builtInWindowNames(), so a new window must be added here as well. The exit statuses
// described at the end are set in runJob and main and have to stay in step with them.
std::string usage() {
  return "usage: lotrix-runs [--paste NAME|FILE] [--reference FILE] [--csv | --json] FILE.csv|DIR...\n"
         "       lotrix-runs [--paste NAME|FILE] [--reference FILE] --index DIR\n"
         "       lotrix-runs --print-paste NAME\n"
         "\n"
         "Prints the figures of each soldering run in the run CSVs of lotrix --log\n"
         "(a DIR: its lotrix-*.csv files but the index), judged against a solder\n"
         "paste's process window when --paste is given.\n"
         "\n"
         "  --paste NAME|FILE   judge each run against a built-in window (sac305,\n"
         "                      sn63pb37) or a window file; without it, the figures\n"
         "                      are taken against sac305's liquidus and soak range\n"
         "                      and no run is judged\n"
         "  --reference FILE    compare each run with this run CSV: the differences\n"
         "                      of peak, TAL and time to peak, and the largest gap\n"
         "                      between the thermocouple lines (max_dev_c, at\n"
         "                      max_dev_at_s)\n"
         "  (default)           a table per run: each figure, its limits, in or out\n"
         "  --csv               the folder index's header and one row per run\n"
         "  --json              one JSON object per run and line, the index's columns\n"
         "  --index DIR         rebuild DIR/lotrix-runs.csv from the run CSVs in DIR\n"
         "  --print-paste NAME  print a built-in window as a window file, to copy\n"
         "                      and edit\n"
         "  --help              show this help and exit\n"
         "  --version           show the version and exit\n"
         "\n"
         "Exit status: 0 every run is in the window (or no window or no run was\n"
         "given); 1 a run is out of it; 2 a wrong command line, a window file that\n"
         "is refused, or a FILE that cannot be read or is not a run CSV (told on\n"
         "standard error; the other files are still done).\n";
}

}  // namespace lotrix::runs
