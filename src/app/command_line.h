#pragma once
// The command line of lotrix. It is parsed before the application object
// exists, so --help, --version and a bad option need no display.
//
//   in:  the arguments as main() receives them, the program name first
//   out: what to do (run, print help, print the version, fail) and, to run,
//        the options the monitor is started with
//
// Adding an option takes two edits: a field in MonitorOptions, and one entry
// in the option table (optionTable() in command_line.cpp) that gives its
// names, its value name (empty for a switch), its line of help, and how its
// value is stored, for example
//
//   {{{"log"}, "Write one CSV and one PNG per soldering run to DIR.", "DIR"},
//    [](MonitorOptions& o, const QString& dir) { o.logDirectory = dir; return QString(); }},
//
// The help lists the entry, the parser checks it, and main() passes
// MonitorOptions on. An entry returns an error text for a value it cannot
// take (the program then exits with kExitUsage), or an empty text. The
// manual page (man/lotrix.1.in) describes each option in its OPTIONS
// section, by hand; a test checks that none is missing there.
//
// As designed, the "/ih" switch is not an option: main() tests the raw first
// argument (isInfoSwitch) before anything is parsed, and arguments that are
// not options are accepted and ignored. Qt's own options (-platform, -style,
// -display, ...) are accepted and left for the application object.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "review/process_window.h"
#include "review/reference_run.h"

namespace lotrix {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNotWritten = 1;  // the help, the version or the network could not be written
inline constexpr int kExitUsage = 2;
inline constexpr int kExitDisplayLost = 3;  // the connection to the display broke

// --graph-samples N: the span of the graph's sample axis. The default is the
// designed one. The axis' last label is N, centred on the plot's right edge:
// four digits are as many as the window shows whole there at its size. 9999
// samples are over 40 minutes at 4 records a second; a line stores at most
// N + 2 of them.
inline constexpr int kDefaultGraphSamples = 1000;
inline constexpr int kMaxGraphSamples = 9999;

// What the options of the table set; the defaults are the designed program.
struct MonitorOptions {
  QString logDirectory;  // --log DIR: one CSV and one PNG per soldering run; empty: none
  // --station NAME: the station in the run files' names and the index
  // (runlog/station_name.h); empty: the names as designed, the host name.
  std::string station{};
  // --reconnect: after a hang-up, open the same adapter again when it returns.
  bool reconnect = false;
  int graphSamples = kDefaultGraphSamples;  // 1 to kMaxGraphSamples
  // --stop-above T: the thermocouple's limit in °C (kMinStopLimit to
  // kMaxStopLimit of protocol/stop_rule.h) at which the monitor presses
  // СТОП by itself; 0: never.
  int stopAbove = 0;
  // --paste NAME|FILE: each run judged against the window (status line,
  // summary box, peak warning; the run log's index and pictures).
  std::optional<review::ProcessWindow> paste{};
  // --reference FILE: a run CSV, read and checked at start, whose
  // thermocouple and lower heater curves the graph draws under the live ones.
  std::optional<review::ReferenceRun> reference{};
  // --reference last-in: the reference is the newest run of the --log
  // folder's index in the --paste window (none yet: nothing is drawn), and
  // each newer run in the window takes its place as it ends.
  bool referenceLastIn = false;
};

struct CommandLine {
  enum class Action { Run, Help, Version, PrintNetwork, Error };
  Action action = Action::Run;
  MonitorOptions options;  // for Run and PrintNetwork
  QString text;  // Help: the help; Version: "lotrix X.Y.Z"; Error: one line (no newline at the end)
};

CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace lotrix
