/*
 * Turns the argument list into an Options value in one pass from left to right, and holds the help
 * text. Each argument is split at "=" if it starts with "--", matched by name, and its value is
 * taken from the same argument or the next one. The first mistake ends the pass and becomes the
 * error line, so a caller gets either options or an error. Nothing is opened or printed here.
 */
#include "decode/decode_options.h"

#include <charconv>
#include <string_view>

namespace lotrix::decode {

namespace {

// A whole decimal number without sign or blanks.
std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t value = 0;
  // from_chars must start on a digit, so "", "+5", "-5" and " 5" all give nullopt.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that is no digit: "12x" gives 12 with `end` at the x, and
  // is refused. A number above 18446744073709551615 comes back as an error, not as a wrapped
  // value.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ParsedOptions parseOptions(std::span<const char* const> args) {
  Options options;
  bool chunkGiven = false;
  bool fileGiven = false;
  auto fail = [](std::string error) { return ParsedOptions{std::nullopt, std::move(error)}; };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg;
    std::optional<std::string_view> value;
    if (arg.starts_with("--")) {
      // Only the first "=" splits: "--chunk=5" becomes the name "--chunk" and the value "5".
      // "--chunk=" has an empty value, which still counts as given and is then refused as a
      // number.
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
    }
    // Moves `i` past a value given as its own argument, so the loop does not meet it again as
    // FILE. The next argument is taken whatever it looks like: "--chunk --csv" fails on "--csv" as
    // a number.
    auto takeValue = [&]() -> std::optional<std::string_view> {
      if (value) return value;
      if (i + 1 < args.size()) return std::string_view(args[++i]);
      return std::nullopt;
    };

    if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--version" && !value) {
      // With a value attached, as in "--version=1", the name alone does not match and the argument
      // ends up as an unknown option.
      options.version = true;
    } else if (name == "--print-network" && !value) {
      options.printNetwork = true;
    } else if (name == "--csv" && !value) {
      options.csv = true;
    } else if (name == "--chunk" || name == "--random-chunks") {
      if (chunkGiven) return fail("--chunk and --random-chunks may be given once, one of them");
      chunkGiven = true;
      const auto text = takeValue();
      if (!text) return fail(std::string(name) + " needs a value");
      const auto n = number(*text);
      if (name == "--chunk") {
        // A fixed size of 0 would keep decodeStream feeding empty chunks forever without moving on
        // in its input.
        if (!n || *n == 0) return fail("--chunk needs a whole number of bytes, at least 1");
        options.chunk = static_cast<std::size_t>(*n);
      } else {
        if (!n) return fail("--random-chunks needs a whole number as its seed");
        options.randomChunks = true;
        options.seed = *n;
      }
    } else if (arg.size() > 1 && arg.front() == '-') {
      return fail("unknown option " + std::string(arg));
    } else {
      // A flag is needed because "-" is stored as an empty name, which looks the same as no FILE
      // at all.
      if (fileGiven) return fail("only one FILE may be given");
      fileGiven = true;
      options.file = arg == "-" ? std::string() : std::string(arg);
    }
  }
  return {options, {}};
}

// The default of 100 and the range 0 to 100 are typed into the text, so they must be changed along
// with kSerialReadSize and ChunkSizes::kMaxRandom.
std::string usage() {
  return "usage: lotrix-decode [--csv] [--chunk N | --random-chunks SEED] [FILE]\n"
         "       lotrix-decode --print-network\n"
         "\n"
         "Decodes a captured controller stream (FILE, or standard input when FILE\n"
         "is missing or \"-\") with the monitor's own frame assembler and decoder.\n"
         "\n"
         "  (default)              one line per record, the record text\n"
         "  --csv                  a header line, then one row per record: each field's\n"
         "                         last value in the record (empty when it has none) and\n"
         "                         process: on (STOP enabled), off (disabled) or empty\n"
         "  --chunk N              feed the stream in chunks of N bytes (default 100,\n"
         "                         the serial read size); memory stays bounded for any N\n"
         "  --random-chunks SEED   feed it in chunks of 0 to 100 bytes, drawn from SEED\n"
         "  --print-network        print the decoding network (the frame assembler and\n"
         "                         the decoder, as the monitor and the fuzzer run them)\n"
         "                         as a Graphviz graph, and exit\n"
         "  --help                 show this help and exit\n"
         "  --version              show the version and exit\n"
         "\n"
         "The output never depends on the chunking. Text is written as UTF-8 (read\n"
         "as Windows-1251). In both forms a backslash is written \\\\, CR, LF and TAB\n"
         "as \\r, \\n and \\t, any other byte below 0x20 and 0x7F as \\xHH, so every\n"
         "record is one line; CSV fields holding a comma or a quote are quoted\n"
         "(RFC 4180).\n"
         "\n"
         "Exit status: 0 done; 1 FILE cannot be read, or the output cannot be written\n"
         "(a full disk, say), told in one line on standard error; 2 wrong\n"
         "command line.\n";
}

}  // namespace lotrix::decode
