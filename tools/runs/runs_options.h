#pragma once
// The command line of lotrix-runs:
//   lotrix-runs [--paste NAME|FILE] [--reference FILE] [--csv | --json] FILE.csv|DIR...
//   lotrix-runs [--paste NAME|FILE] [--reference FILE] --index DIR
//   lotrix-runs --print-paste NAME

#include <optional>
#include <string>
#include <vector>

namespace lotrix::runs {

enum class Output { Table, Csv, Json };

struct Options {
  std::string paste;               // a window's name or file; empty: none
  std::string reference;           // a reference run CSV; empty: none
  Output output = Output::Table;
  std::vector<std::string> inputs;  // run CSVs and folders, UTF-8
  std::string indexFolder;          // --index DIR
  std::string printPaste;           // --print-paste NAME
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  std::optional<Options> options;  // empty when the command line is wrong
  std::string error;               // then: what is wrong, one line
};

// The arguments after the program name, as UTF-8.
ParsedOptions parseOptions(const std::vector<std::string>& args);

std::string usage();

}  // namespace lotrix::runs
