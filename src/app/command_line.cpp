/*
 * Turns the argument list into one CommandLine: what to do, the monitor's options, or a text to
 * show. optionTable is the single source for the monitor's options: parseCommandLine registers its
 * entries with the parser, takes from it which ones need a value, and at the end runs the store
 * function of each given entry, which checks the value and writes it to MonitorOptions. The first
 * error ends the work and becomes a one-line text. Window and reference files are read during the
 * parse, so a bad file fails here just as a bad number does.
 */
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <charconv>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/system_help.h"
#include "core/version.h"
#include "protocol/stop_rule.h"
#include "review/window_file.h"
#include "runlog/run_index.h"
#include "runlog/station_name.h"

namespace lotrix {

namespace {

// An option added as a row of the table is parsed, listed in the help and stored without a change
// elsewhere. A row whose option has an empty value name is a switch.
struct OptionEntry {
  QCommandLineOption option;
  // Stores the option's value (empty for a switch) when the option is given;
  // returns what is wrong with the value, or an empty text.
  std::function<QString(MonitorOptions&, const QString& value)> store;
};

// `text` as a whole number from `low` to `high`: ASCII digits only, no sign,
// no blanks; read the same under every locale.
std::optional<int> wholeNumberIn(const QString& text, int low, int high) {
  if (text.isEmpty()) return std::nullopt;
  // Compared with '0' and '9' because QChar::isDigit also accepts the digits of other scripts,
  // which from_chars does not read. This also keeps out "-5", "+5" and "5 ".
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  }
  const std::string digits = text.toStdString();
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Digits alone can still be too many for an int: "99999999999" passes the loop above, and
  // from_chars reports it as out of range and leaves value at 0.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

constexpr const char* kLastIn = "last-in";

// The monitor's own options, in the order the help lists them.
const std::vector<OptionEntry>& optionTable() {
  // Built at the first call and shared after that; parseCommandLine walks it three times.
  static const std::vector<OptionEntry> table = {
      {{{QStringLiteral("log")},
        QStringLiteral("Write one CSV file and one PNG picture per soldering run into DIR "
                       "(created when missing)."),
        QStringLiteral("DIR")},
       [](MonitorOptions& o, const QString& dir) {
         // Reached by "--log=", which the parser accepts with an empty value.
         if (dir.isEmpty()) return QStringLiteral("--log needs a folder");
         o.logDirectory = dir;
         return QString();
       }},
      {{{QStringLiteral("station")},
        QStringLiteral("With --log, name this station in every run file's name "
                       "(lotrix-NAME-YYYYMMDD-HHMMSS.csv) and in the folder index's station "
                       "column (the computer's host name without it), so that several stations "
                       "can log into one shared folder. Characters no file name on Linux or "
                       "Windows can hold are refused."),
        QStringLiteral("NAME")},
       [](MonitorOptions& o, const QString& name) {
         const std::string utf8 = name.toStdString();
         const std::string error = stationNameError(utf8);
         if (!error.empty()) return QString::fromStdString(error);
         o.station = utf8;
         return QString();
       }},
      {{{QStringLiteral("paste")},
        QStringLiteral("Judge each soldering run against a solder paste's process window: "
                       "built in (sac305, sn63pb37) or a window file (lotrix-runs --print-paste "
                       "writes one). The verdict shows in the status line and a summary box, "
                       "passing the peak limit beeps, and with --log the pictures and the "
                       "folder index lotrix-runs.csv carry it."),
        QStringLiteral("NAME|FILE")},
       [](MonitorOptions& o, const QString& nameOrFile) {
         if (nameOrFile.isEmpty()) return QStringLiteral("--paste needs a window's name or file");
         // A built-in window's name, else the file's path as the system spells it.
         review::WindowLoad load = review::loadWindow(QFileInfo(nameOrFile).filesystemFilePath());
         // An empty text returned from store means success, so this relies on the loader filling
         // error whenever it gives no window.
         if (!load.window) return QString::fromStdString(load.error);
         o.paste = std::move(load.window);
         return QString();
       }},
      {{{QStringLiteral("reference")},
        QStringLiteral("Draw a run CSV of an earlier run (of any --log folder) under the live "
                       "graph: its thermocouple and lower heater curves, lighter and thinner, "
                       "its first record at sample 0. The file is read at start; one that is "
                       "not a whole run CSV with thermocouple values is refused. last-in (with "
                       "--log and --paste): the newest run of the folder's index that is in the "
                       "window, and each newer one that is as it ends (./last-in for a file "
                       "of that name)."),
        QStringLiteral("FILE|last-in")},
       [](MonitorOptions& o, const QString& file) {
         if (file.isEmpty()) return QStringLiteral("--reference needs a run CSV");
         if (file == QLatin1String(kLastIn)) {  // resolved with --log's folder, after the table
           o.referenceLastIn = true;
           return QString();
         }
         review::ReferenceLoad load = review::loadReferenceRun(QFileInfo(file).filesystemFilePath());
         if (!load.run) return QString::fromStdString(load.error);
         o.reference = std::move(load.run);
         return QString();
       }},
      {{{QStringLiteral("reconnect")},
        QStringLiteral("After the adapter was unplugged while connected, connect again by "
                       "itself as soon as the same adapter is back (tried once a second; a "
                       "press of the connect button ends the wait).")},
       [](MonitorOptions& o, const QString&) {
         o.reconnect = true;
         return QString();
       }},
      {{{QStringLiteral("graph-samples")},
        QStringLiteral("Let the graph's sample axis span N samples (default 1000; 1 to 9999), "
                       "for runs longer than 1000 records."),
        QStringLiteral("N")},
       [](MonitorOptions& o, const QString& n) {
         const std::optional<int> samples = wholeNumberIn(n, 1, kMaxGraphSamples);
         if (!samples) {
           return QStringLiteral("N is a whole number of samples from 1 to %1, not '%2'")
               .arg(kMaxGraphSamples)
               .arg(n);
         }
         o.graphSamples = *samples;
         return QString();
       }},
      {{{QStringLiteral("stop-above")},
        QStringLiteral("While a soldering process runs, send the stop command by itself, as the "
                       "\"СТОП\" button does, when two whole records in a row show the "
                       "thermocouple at or above T °C (1 to 350); again if the process still "
                       "runs, at most 3 times a run. Each stop is told. It cannot stop a "
                       "controller whose line is dead."),
        QStringLiteral("T")},
       [](MonitorOptions& o, const QString& t) {
         const std::optional<int> limit = wholeNumberIn(t, kMinStopLimit, kMaxStopLimit);
         if (!limit) {
           return QStringLiteral("T is a whole number of °C from %1 to %2, not '%3'")
               .arg(kMinStopLimit)
               .arg(kMaxStopLimit)
               .arg(t);
         }
         o.stopAbove = *limit;
         return QString();
       }},
  };
  return table;
}

// The options QApplication takes out of the arguments itself: accepted here,
// left out of the help (Qt documents them).
std::vector<QCommandLineOption> qtOptions() {
  // Without these the parser would report Qt's options as unknown. The value name marks the first
  // group as taking a value; otherwise the word after "-style" would count as a separate argument.
  std::vector<QCommandLineOption> options;
  for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                           "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                           "display", "geometry", "style", "stylesheet"}) {
    options.emplace_back(QString::fromLatin1(name), QString(), QStringLiteral("value"));
  }
  for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
    options.emplace_back(QString::fromLatin1(name));
  }
  for (QCommandLineOption& option : options) option.setFlags(QCommandLineOption::HiddenFromHelp);
  return options;
}

// An option given as "--name" (or "-name") that takes a value, followed by
// an argument that looks like an option ("--log --reconnect"): that
// argument was meant as the next option, not as the value. The value can
// still begin with "-" when it is joined with "=" ("--log=--x").
QString optionLikeValue(const QStringList& arguments, const std::vector<QCommandLineOption>& valued) {
  // Starts after the program's name and stops before the last argument, which has no follower. For
  // "lotrix --log --reconnect", i = 1 gives the name "log", which takes a value, and the next
  // argument begins with a dash, so the message names both. With "--log=--x" the '=' makes the
  // loop pass on.
  for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--")) break;
    if (!argument.startsWith(QLatin1Char('-')) || argument.contains(QLatin1Char('='))) continue;
    const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    bool takesValue = false;
    for (const QCommandLineOption& option : valued) takesValue |= option.names().contains(name);
    const QString& next = arguments[i + 1];
    // A lone "-" has size 1 and is accepted as a value; "-5" is not, so it has to be written with
    // "=".
    if (takesValue && next.size() > 1 && next.startsWith(QLatin1Char('-'))) {
      return QStringLiteral("option '%1' needs a value, and '%2' is an option (write %1=%2 for a "
                            "value that begins with '-')")
          .arg(argument, next);
    }
    if (takesValue) ++i;  // the value, whatever it looks like
  }
  return {};
}

QString versionLine() {
  return QStringLiteral("lotrix %1").arg(QString::fromLatin1(kVersion.data(), kVersion.size()));
}

QString helpText(const QCommandLineParser& parser) {
  // The parser's own text begins with a usage line naming the running
  // program; ours names the installed one.
  QString options = parser.helpText();
  // Should the heading not be found, indexOf gives -1 and mid returns the whole text, so the help
  // then keeps the parser's usage line but loses no option.
  options = options.mid(options.indexOf(QLatin1String("Options:")));
  return QStringLiteral(
             "Usage: lotrix [OPTION]...\n"
             "       lotrix /ih\n"
             "Watches a soldering-station controller on a USB serial adapter: shows the\n"
             "decoded telemetry and a live temperature graph, and sends the stop command\n"
             "from the \"СТОП\" button. \"/ih\" as the first argument, exactly, only shows\n"
             "the program's information box. Other arguments that are not options are\n"
             "ignored. Qt's own options (-platform, -style, -display, ...) are accepted.\n"
             "\n") +
         options + systemHelp();
}

// The argument that names option `name` (as the parser gives it, without
// its dashes or value), as it was written: "--bogus", "-x".
QString asWritten(const QStringList& arguments, const QString& name) {
  for (const QString& argument : arguments) {
    // The value is cut off before the comparison: "--bogus=3" becomes "--bogus", and without its
    // dashes it equals the parser's "bogus". A name that matches no argument is returned bare, so
    // the message still has something to show.
    const QString option = argument.section(QLatin1Char('='), 0, 0);
    if (option.startsWith(QLatin1Char('-')) && option.mid(option.startsWith(QStringLiteral("--")) ? 2 : 1) == name) {
      return option;
    }
  }
  return name;
}

}  // namespace

// The program's name must be the first argument, as the parser skips it. The order of the steps
// decides what wins: syntax errors come before help, help before version, and both before any
// value is checked. So "--help --bogus" is an error, while "--help --graph-samples=0" shows the
// help.
CommandLine parseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // "-platform" is one option, as Qt spells its own; "-h" and "-v" still work.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version and exit."));
  const QCommandLineOption printNetwork(
      QStringLiteral("print-network"),
      QStringLiteral("Print the element network that the other options build, as a Graphviz "
                     "graph (render it with dot -Tsvg), and exit without showing a window."));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(printNetwork);
  for (const OptionEntry& entry : optionTable()) parser.addOption(entry.option);
  for (const QCommandLineOption& option : qtOptions()) parser.addOption(option);

  std::vector<QCommandLineOption> valued;
  for (const OptionEntry& entry : optionTable()) {
    if (!entry.option.valueName().isEmpty()) valued.push_back(entry.option);
  }
  for (const QCommandLineOption& option : qtOptions()) {
    if (!option.valueName().isEmpty()) valued.push_back(option);
  }

  CommandLine result;
  // Options stored before the error stay in the returned result, so a caller has to look at action
  // before using them. A text such as "--station: bad name" becomes "lotrix: --station: bad name.
  // Try 'lotrix --help'.", with the full stop added when it is missing.
  auto fail = [&result](QString what) {
    what = what.simplified();  // one line
    if (!what.endsWith(QLatin1Char('.'))) what += QLatin1Char('.');
    result.action = CommandLine::Action::Error;
    result.text = QStringLiteral("lotrix: %1 Try 'lotrix --help'.").arg(what);
    return result;
  };
  // parse returns false on an error, where QCommandLineParser::process would print its own message
  // and exit the program.
  if (!parser.parse(arguments)) {
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
      QStringList written;
      for (const QString& name : unknown) written << QLatin1Char('\'') + asWritten(arguments, name) + QLatin1Char('\'');
      return fail((unknown.size() == 1 ? QStringLiteral("Unknown option ") : QStringLiteral("Unknown options: ")) +
                  written.join(QStringLiteral(", ")) + QLatin1Char('.'));
    }
    return fail(parser.errorText());
  }
  // Needed although the parse succeeded: the parser takes "--reconnect" in "--log --reconnect" as
  // the folder's name, and the run files would go there with reconnecting left off.
  if (const QString error = optionLikeValue(arguments, valued); !error.isEmpty()) {
    return fail(error);
  }
  if (parser.isSet(help)) {
    result.action = CommandLine::Action::Help;
    result.text = helpText(parser);
    return result;
  }
  if (parser.isSet(version)) {
    result.action = CommandLine::Action::Version;
    result.text = versionLine();
    return result;
  }
  for (const OptionEntry& entry : optionTable()) {
    if (!parser.isSet(entry.option)) continue;
    // For an option given more than once, value returns the last one: "--log=a --log=b" stores b,
    // and a is not checked.
    const QString value = entry.option.valueName().isEmpty() ? QString() : parser.value(entry.option);
    if (const QString error = entry.store(result.options, value); !error.isEmpty()) {
      return fail(QStringLiteral("--%1: %2").arg(entry.option.names().constLast(), error));
    }
  }
  // Waits until the loop is done, as it needs what both --log and --paste stored.
  if (result.options.referenceLastIn) {
    const MonitorOptions& o = result.options;
    if (o.logDirectory.isEmpty() || !o.paste) return fail(QStringLiteral("--reference last-in needs --log and --paste"));
    // An empty path means that the index offers no run to draw. That is no error here, unlike a
    // named file that cannot be loaded: reference stays empty and referenceLastIn stays set.
    const std::filesystem::path newest =
        review::lastInRun(QFileInfo(o.logDirectory).filesystemFilePath() / kRunIndexName);
    // A run named by the index but gone or damaged since is no reference.
    if (!newest.empty()) result.options.reference = review::loadReferenceRun(newest).run;
  }
  // Set last, so the network is printed for options that have been checked and stored, and a bad
  // value is still reported as an error. Help and version have already returned, so they win over
  // it.
  if (parser.isSet(printNetwork)) result.action = CommandLine::Action::PrintNetwork;
  return result;
}

}  // namespace lotrix
