/*
 * Turns the argument list into either a filled SimOptions or one error message, in a single
 * left-to-right pass that ends at the first fault. Arguments are split at '=', then handled as
 * flags or as options whose value follows the '=' or is the next argument. A check across options
 * comes after the pass. Nothing here prints or exits: both outcomes go back to the caller as
 * values.
 */
#include "sim/sim_options.h"

#include <charconv>

namespace lotrix::sim {

namespace {

// The whole text must be digits: from_chars skips no blanks and takes no sign here, and the end
// check refuses "12x", which would otherwise pass as 12. A number too big for 64 bits sets ec and
// is refused too.
bool parseUnsigned(std::string_view text, std::uint64_t& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

ParsedOptions parseSimOptions(const std::vector<std::string_view>& args) {
  SimOptions o;
  auto fail = [](std::string message) { return ParsedOptions{std::nullopt, std::move(message)}; };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::optional<std::string_view> inlineValue;
    if (arg.starts_with("--")) {
      // Splits at the first '=' only, so "--link=a=b" gives the path "a=b". "--seed=" yields a
      // value that is present but empty, which the checks below refuse.
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    // Each name listed here needs its own branch below, because the last else stores whatever
    // reaches it as the device path.
    const bool takesValue = arg == "--seed" || arg == "--rate" || arg == "--count" ||
                            arg == "--link" || arg == "--device";
    if (!takesValue) {
      if (inlineValue) return fail("option " + std::string(arg) + " takes no value");
      if (arg == "--help" || arg == "-h") {
        o.help = true;
      } else if (arg == "--version") {
        o.version = true;
      } else if (arg == "--fast") {
        o.fast = true;
      } else if (arg == "--faults") {
        o.faults = true;
      } else if (arg.starts_with("-")) {
        return fail("unknown option " + std::string(arg));
      } else {
        return fail("unexpected argument " + std::string(arg));
      }
      continue;
    }

    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // Advancing i keeps the loop from reading the value as an option. It is taken as it stands,
      // even with a leading dash.
      value = args[++i];
    } else {
      return fail("option " + std::string(arg) + " needs a value");
    }
    const std::string bad = "bad value '" + std::string(value) + "' for " + std::string(arg);
    std::uint64_t number = 0;
    if (arg == "--seed") {
      if (!parseUnsigned(value, number)) return fail(bad + ": expected an unsigned integer");
      o.seed = number;
    } else if (arg == "--rate") {
      // The range is checked on the 64-bit number, before the cast: 4294967297 would narrow to 1.
      // The lower bound also matters to StreamLoop, which divides by the rate.
      if (!parseUnsigned(value, number) || number < 1 || number > kMaxRate) {
        return fail(bad + ": expected records a second, 1 to " + std::to_string(kMaxRate));
      }
      o.rate = static_cast<int>(number);
    } else if (arg == "--count") {
      if (!parseUnsigned(value, number) || number < 1) {
        return fail(bad + ": expected a number of records, at least 1");
      }
      o.count = number;
    } else {
      // An empty path means "not given" in SimOptions, so it cannot be accepted as a value.
      if (value.empty()) return fail(bad + ": expected a path");
      (arg == "--link" ? o.linkPath : o.devicePath) = std::string(value);
    }
  }
  // Tested after the loop so that the order of the two options does not matter.
  if (!o.linkPath.empty() && !o.devicePath.empty()) {
    return fail("--link makes a link to the pseudo-terminal and cannot be used with --device");
  }
  return {o, {}};
}

// The defaults and the rate limit are written out in this text, so change them together with the
// constants in the header.
std::string simUsage() {
  return "Usage: lotrix-sim [OPTION]...\n"
         "Stands in for the soldering-station controller: opens a pseudo-terminal, prints\n"
         "the path of its slave side as the first line on stdout and streams telemetry\n"
         "records to it, one soldering run after another. A byte 'S' received from the\n"
         "other side stops the running process.\n"
         "\n"
         "  --link PATH    also make a symbolic link to the slave at PATH (removed at exit);\n"
         "                 PATH must not exist\n"
         "  --device PATH  write to this existing serial device instead of a pseudo-terminal\n"
         "                 (raw 9600 8N1 when it is a terminal); prints PATH as the first line\n"
         "  --rate N       records a second (default 4, 1 to 1000); paced as on the\n"
         "                 9600-baud line, a record takes about 45 ms, so at most about\n"
         "                 22 a second go out; with --fast it sets only simulated time\n"
         "  --fast         no pacing: write as fast as the reader takes them; simulated time\n"
         "                 advances 1/N s a record\n"
         "  --count N      stop after N records and exit\n"
         "  --seed N       seed of the simulated runs (default 1): their profiles,\n"
         "                 pauses, and each run's spread around its profile (peak,\n"
         "                 soak, time at the peak)\n"
         "  --faults       line faults: markers split across writes, blanks inside values,\n"
         "                 junk between records, a missing field now and then\n"
         "  --help         show this help and exit\n"
         "  --version      show the version and exit\n"
         "\n"
         "Ends with status 0 after --count records or on SIGINT or SIGTERM; 1 when the\n"
         "pseudo-terminal, the device or the link cannot be set up, or when the device\n"
         "or standard output refuses a write or its close (told in one line on\n"
         "standard error); 2 on a bad option or a --link PATH that exists.\n";
}

}  // namespace lotrix::sim
