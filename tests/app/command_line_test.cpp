/*
 * Runs parseCommandLine() on lists of arguments and checks the CommandLine it returns: the action,
 * the text for the user and the options. A refused argument gives Action::Error with a text that
 * names what was wrong. The options --paste and --reference read their files during the parse
 * itself, so those tests write the files first and expect a bad one to show up as a command line
 * error.
 */
#include "app/command_line.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string_view>

#include "core/version.h"
#include "support/locales.h"

namespace lotrix {
namespace {

using Action = CommandLine::Action;

// The path takes the place of argv[0], so the tests list just what the user types after the
// program's name.
CommandLine parse(QStringList args) {
  args.prepend(QStringLiteral("/usr/bin/lotrix"));
  return parseCommandLine(args);
}

TEST(CommandLine, ActionsOfTheArguments) {
  struct Case {
    QStringList args;
    Action action;
  };
  // Some rows fix which argument wins: --help beats --version, but an unknown option beats both
  // --help and /ih. Short options are not bundled, so -hv is an error and not -h with -v.
  const Case cases[] = {
      {{}, Action::Run},
      {{"--help"}, Action::Help},
      {{"-h"}, Action::Help},
      {{"--version"}, Action::Version},
      {{"-v"}, Action::Version},
      {{"--help", "--version"}, Action::Help},
      {{"--print-network"}, Action::PrintNetwork},
      {{"--print-network", "--reconnect"}, Action::PrintNetwork},
      {{"--print-network=x"}, Action::Error},
      // Not the exact "/ih" first: the designed program starts normally.
      {{"/IH"}, Action::Run},
      {{"/ih2"}, Action::Run},
      {{"x", "/ih"}, Action::Run},
      // Qt's own options are left to the application object.
      {{"-platform", "offscreen"}, Action::Run},
      {{"--platform=offscreen"}, Action::Run},
      {{"-style", "fusion", "-reverse"}, Action::Run},
      {{"-display", ":7"}, Action::Run},
      // Unknown options, a missing value, a value for a switch.
      {{"--bogus"}, Action::Error},
      {{"-x"}, Action::Error},
      {{"-hv"}, Action::Error},
      {{"--help-all"}, Action::Error},
      {{"--help", "--bogus"}, Action::Error},
      {{"/ih", "--bogus"}, Action::Error},  // main() shows the box before parsing
      {{"-platform"}, Action::Error},
      {{"--version=2"}, Action::Error},
  };
  for (const Case& c : cases) {
    // The parser's text goes into the failure message, since it tells why a row was refused.
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.action, c.action) << c.args.join(' ').toStdString() << ": "
                                     << line.text.toStdString();
  }
}

TEST(CommandLine, AnErrorIsOneLineNamingTheOption) {
  // The last element of each list is an option the text has to name; the second list shows that a
  // later unknown option is not lost behind the first.
  for (const QStringList& args : {QStringList{"--bogus"}, QStringList{"--a", "--bogus"},
                                  QStringList{"-platform"}}) {
    const CommandLine line = parse(args);
    ASSERT_EQ(line.action, Action::Error);
    EXPECT_TRUE(line.text.startsWith("lotrix: ")) << line.text.toStdString();
    EXPECT_FALSE(line.text.contains('\n')) << line.text.toStdString();
    // Looks for the name without its dashes: in --bogus the last dash is at index 1, so mid(2)
    // gives "bogus"; in -platform it is at 0, so mid(1) gives "platform".
    EXPECT_TRUE(line.text.contains(args.constLast().mid(args.constLast().lastIndexOf('-') + 1)))
        << line.text.toStdString();
  }
}

TEST(CommandLine, AnUnknownOptionIsNamedAsItWasWritten) {
  // The name keeps the dashes as typed but loses a joined value, so --bogus=3 is reported as
  // '--bogus'. Several unknown options share one message, which is why the last row expects the
  // plural "options:" and both names in the order given.
  const std::pair<QStringList, QString> cases[] = {
      {{"--bogus"}, "option '--bogus'"},
      {{"-x"}, "option '-x'"},
      {{"--log", "/r", "--bogus=3"}, "option '--bogus'"},
      {{"-hv"}, "option '-hv'"},
      {{"--a", "-b"}, "options: '--a', '-b'"},
  };
  for (const auto& [args, named] : cases) {
    const CommandLine line = parse(args);
    EXPECT_EQ(line.text, "lotrix: Unknown " + named + ". Try 'lotrix --help'.") << args.join(' ').toStdString();
  }
}

TEST(CommandLine, LogTakesAFolder) {
  EXPECT_TRUE(parse({}).options.logDirectory.isEmpty());  // the designed program logs nothing
  // Both spellings, with a space and with an equals sign, have to give the same folder.
  for (const QStringList& args : {QStringList{"--log", "/tmp/runs"}, QStringList{"--log=/tmp/runs"}}) {
    const CommandLine line = parse(args);
    EXPECT_EQ(line.action, Action::Run) << line.text.toStdString();
    EXPECT_EQ(line.options.logDirectory, QStringLiteral("/tmp/runs"));
  }
  // A missing value and an empty one are both errors, not another way of leaving the log off.
  for (const QStringList& args : {QStringList{"--log"}, QStringList{"--log="}}) {
    const CommandLine line = parse(args);
    EXPECT_EQ(line.action, Action::Error) << args.join(' ').toStdString();
    EXPECT_TRUE(line.text.contains("log")) << line.text.toStdString();
  }
}

TEST(CommandLine, AValueThatLooksLikeAnOptionIsRefusedUnlessJoinedWithEquals) {
  // Without this rule "--log --reconnect" would take "--reconnect" as the folder and silently lose
  // the switch. The refused value stands last in each list, so constLast() is the word the message
  // has to quote. Qt's own -style is held to the same rule.
  for (const QStringList& args :
       {QStringList{"--log", "--reconnect"}, QStringList{"-log", "-x"},
        QStringList{"--reconnect", "--log", "--help"}, QStringList{"-style", "-reverse"}}) {
    const CommandLine line = parse(args);
    EXPECT_EQ(line.action, Action::Error) << args.join(' ').toStdString();
    EXPECT_TRUE(line.text.contains("'" + args.constLast() + "' is an option")) << line.text.toStdString();
  }
  // The equals sign ties "--x" to --log, so it is taken as a folder name, and the separate
  // --reconnect still counts as a switch.
  const CommandLine joined = parse({"--log=--x", "--reconnect"});
  EXPECT_EQ(joined.action, Action::Run) << joined.text.toStdString();
  EXPECT_EQ(joined.options.logDirectory, QStringLiteral("--x"));
  EXPECT_TRUE(joined.options.reconnect);
  // A lone "-" is no option, and a value after "--" is not looked at.
  EXPECT_EQ(parse({"--log", "-"}).options.logDirectory, QStringLiteral("-"));
}

TEST(CommandLine, ReconnectIsASwitchOffByDefault) {
  EXPECT_FALSE(parse({}).options.reconnect);
  const CommandLine on = parse({"--reconnect"});
  EXPECT_EQ(on.action, Action::Run);
  EXPECT_TRUE(on.options.reconnect);
  // A switch takes no value, so "=yes" is refused rather than read as on.
  EXPECT_EQ(parse({"--reconnect=yes"}).action, Action::Error);
  EXPECT_TRUE(parse({"--help"}).text.contains("--reconnect"));
}

// A built-in window by its name, a window file by its path (Cyrillic too); a
// file that is refused is a bad command line naming its file and line.
TEST(CommandLine, PasteTakesAWindowAndRefusesABadFileBeforeAnyWindowOpens) {
  EXPECT_FALSE(parse({}).options.paste);
  const CommandLine builtIn = parse({"--paste", "sn63pb37"});
  ASSERT_EQ(builtIn.action, Action::Run);
  ASSERT_TRUE(builtIn.options.paste);
  // Reading one figure shows that the name selected the contents of its window, not just that some
  // window was set.
  EXPECT_EQ(builtIn.options.paste->thresholds.liquidus, 183);

  // The process id in the folder's name keeps test processes that run at the same time out of each
  // other's files.
  const QString folder = QDir::temp().filePath(QStringLiteral("lotrix-paste-%1").arg(QCoreApplication::applicationPid()));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString good = folder + QString::fromUtf8("/паста.toml");
  const QString bad = folder + QStringLiteral("/bad.toml");
  // A failed ASSERT_TRUE in here leaves the lambda only; the test is marked as failed but its body
  // goes on.
  auto write = [](const QString& path, const char* text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  write(good, "liquidus_c = 220\nsoak_min_c = 150\nsoak_max_c = 190\n[peak_c]\nmin = 230\nmax = 245\n");
  write(bad, "liquidus_c = 220\nsoak_min_c = 150\nsoak_max_c = 190\n[peak_c]\nmin = 230\nmax = \"high\"\n");
  const CommandLine file = parse({QStringLiteral("--paste=") + good});
  ASSERT_EQ(file.action, Action::Run) << file.text.toStdString();
  // A window read from a file is named after it, without folder and extension: "/паста.toml" gives
  // "паста".
  EXPECT_EQ(file.options.paste->name, "паста");
  EXPECT_EQ(*file.options.paste->limit(review::FigureId::Peak).low, 230);
  const CommandLine refused = parse({"--paste", bad});
  EXPECT_EQ(refused.action, Action::Error);
  EXPECT_TRUE(refused.text.contains(QStringLiteral("bad.toml:6: peak_c.max: not a number"))) << refused.text.toStdString();
  QDir(folder).removeRecursively();
}

// The span of the graph's sample axis: a whole number of samples, read the
// same under every locale; a bad one is refused like any bad value.
TEST(CommandLine, GraphSamplesSetsTheSampleAxisSpan) {
  LOTRIX_NEEDS_TEST_LOCALES();
  EXPECT_EQ(parse({}).options.graphSamples, 1000);  // as designed
  // Whole numbers from 1 to 9999 are accepted: 9999 passes and 10000 does not. Since 0 is itself a
  // refused value, it can mark the refused rows here. Leading zeros do not mean octal, so "0042"
  // is 42 and not 34. The row of twenty nines does not fit even into 64 bits and has to be
  // refused, not wrapped round to some smaller number.
  const struct {
    QStringList args;
    int samples;  // 0: refused
  } cases[] = {
      {{"--graph-samples", "1500"}, 1500}, {{"--graph-samples=2000"}, 2000},
      {{"--graph-samples", "1"}, 1},       {{"--graph-samples", "9999"}, 9999},
      {{"--graph-samples", "0042"}, 42},   {{"--graph-samples", "0"}, 0},
      {{"--graph-samples", "10000"}, 0},   {{"--graph-samples", "99999999999999999999"}, 0},
      {{"--graph-samples", "-5"}, 0},      {{"--graph-samples=+5"}, 0},
      {{"--graph-samples", "1.5"}, 0},     {{"--graph-samples", "1,5"}, 0},
      {{"--graph-samples", "1e3"}, 0},     {{"--graph-samples", " 100"}, 0},
      {{"--graph-samples", "1 000"}, 0},   {{"--graph-samples", "abc"}, 0},
      {{"--graph-samples="}, 0},           {{"--graph-samples"}, 0},
      {{"--graph-samples", QString::fromUtf8("١٢")}, 0},  // digits, but not ASCII ones
  };
  // Separators such as those in "1,5" and "1 000" are part of a number in some locales. Running
  // the whole table under each test locale shows that the outcome does not depend on the user's
  // settings.
  for (const std::string& locale : testing::kTestLocales) {
    const testing::ScopedLocale scoped(locale);
    for (const auto& c : cases) {
      const CommandLine line = parse(c.args);
      // Names the locale as well as the arguments, because the same row runs once per locale.
      const std::string what = locale + ": " + c.args.join(' ').toStdString() + ": " + line.text.toStdString();
      if (c.samples == 0) {
        EXPECT_EQ(line.action, Action::Error) << what;
        // The text has to name the option, so that a user who gave several can tell which value
        // was refused.
        EXPECT_TRUE(line.text.contains("--graph-samples")) << what;
      } else {
        EXPECT_EQ(line.action, Action::Run) << what;
        EXPECT_EQ(line.options.graphSamples, c.samples) << what;
      }
    }
  }
  EXPECT_TRUE(parse({"--help"}).text.contains("--graph-samples")) << parse({"--help"}).text.toStdString();
}

// The guard's limit: whole °C from 1 to 350 (read like --graph-samples);
// without the option there is none.
TEST(CommandLine, StopAboveTakesTheLimitFrom1To350) {
  EXPECT_EQ(parse({}).options.stopAbove, 0);
  // A stopAbove of 0 can stand for "no limit" because 0 is refused as a value. The rows with 350
  // and 351 mark the upper end, and "260.5" is refused, not rounded. In the last two rows another
  // option follows where the number should be; the error still has to name --stop-above, the
  // option that lacks its value.
  const struct {
    QStringList args;
    int limit;  // 0: a usage error
  } cases[] = {
      {{"--stop-above", "260"}, 260}, {{"--stop-above=1"}, 1},   {{"--stop-above", "350"}, 350},
      {{"--stop-above", "0"}, 0},     {{"--stop-above", "351"}, 0}, {{"--stop-above", "-5"}, 0},
      {{"--stop-above", "260.5"}, 0}, {{"--stop-above"}, 0},       {{"--stop-above", "--log", "x"}, 0},
      {{"--stop-above", "--reconnect"}, 0},
  };
  for (const auto& c : cases) {
    const CommandLine line = parse(c.args);
    const std::string what = c.args.join(' ').toStdString() + ": " + line.text.toStdString();
    if (c.limit == 0) {
      EXPECT_EQ(line.action, Action::Error) << what;
      EXPECT_TRUE(line.text.contains("--stop-above")) << what;
    } else {
      EXPECT_EQ(line.action, Action::Run) << what;
      EXPECT_EQ(line.options.stopAbove, c.limit) << what;
    }
  }
}

TEST(CommandLine, StationTakesANameThatEveryFileNameCanHold) {
  EXPECT_EQ(parse({}).options.station, "");
  // The longest name that is accepted; one more character, as in the refused list below, is too
  // long.
  const QString longest(196, QLatin1Char('s'));
  // Spaces, dots and Cyrillic letters are allowed, and so is CON, although Windows reserves that
  // word as a device name.
  for (const QString& name : {QStringLiteral("bench 2"), QStringLiteral("Стенд-2"), QStringLiteral("CON"),
                              QStringLiteral("a.b"), longest}) {
    const CommandLine line = parse({"--station", name});
    EXPECT_EQ(line.action, Action::Run) << line.text.toStdString();
    EXPECT_EQ(line.options.station, name.toStdString());
  }
  // The limit is 196 bytes of UTF-8, not 196 characters. U+0416 takes two bytes, so 98 of them
  // fill 196 bytes and the added "s" makes 197: refused, although the name has just 99 characters.
  // The empty name and control characters such as tab and newline are refused as well.
  QStringList refused = {QString(), longest + "s", QString(98, QChar(0x0416)) + "s", "a\tb", "a\nb"};
  // These are the characters Windows does not allow in a file name. The test expects them to be
  // refused on whichever system it runs, so a station's name is not tied to one system.
  for (const char c : std::string_view("<>:\"/\\|?*")) refused << QStringLiteral("bench") + QLatin1Char(c) + "2";
  for (const QString& name : refused) {
    // Joined with an equals sign, so that the empty name arrives as a value that was given.
    // Leaving the option out is a different case and gives an empty station without an error.
    const CommandLine line = parse({"--station=" + name});
    EXPECT_EQ(line.action, Action::Error) << name.toStdString();
    EXPECT_TRUE(line.text.contains("--station")) << line.text.toStdString();
  }
}

TEST(CommandLine, ReferenceReadsTheRunAtStartAndRefusesOneThatIsNotWhole) {
  EXPECT_FALSE(parse({}).options.reference);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString header =
      "time,elapsed_s,thermocouple,lower_heater,profile,mode,upper_power,lower_power,firmware,process,missing\r\n";
  // Eleven fields to match the header; the last one, missing, is empty, which is why the row ends
  // in a comma.
  const QString record = "2026-12-22T10:15:03.123+01:00,0.000,25,100,3,1,50,40,V1,on,\r\n";
  // Returns the full path for use as an argument. The QFile closes when the lambda returns, so the
  // contents are written out before the parser opens the file.
  const auto file = [&](const QString& name, const QString& text) {
    QFile out(dir.filePath(name));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    return out.fileName();
  };
  const CommandLine good = parse({"--reference", file("эталон.csv", header + record + record)});
  ASSERT_EQ(good.action, Action::Run) << good.text.toStdString();
  ASSERT_TRUE(good.options.reference);
  EXPECT_EQ(good.options.reference->recording.records.size(), 2u);

  // left(20) keeps "2026-12-22T10:15:03." and no line end, like a row whose writing stopped
  // halfway. The whole row before it does not save the file: the run is refused, not shortened to
  // one record.
  const QString cut = file("cut.csv", header + record + record.left(20));
  const CommandLine refused = parse({"--reference", cut});
  EXPECT_EQ(refused.action, Action::Error);
  EXPECT_TRUE(refused.text.contains("--reference: " + cut + ": its last row is cut off")) << refused.text.toStdString();
}

TEST(CommandLine, ReferenceLastInTakesTheLastRunOfTheIndexInTheWindow) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString header =
      "time,elapsed_s,thermocouple,lower_heater,profile,mode,upper_power,lower_power,firmware,process,missing\r\n";
  const auto write = [&](const QString& name, const QString& text) {
    QFile out(dir.filePath(name));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
  };
  // The same arguments are parsed before and after the files are written, so the two results
  // differ by the contents of the folder alone.
  const auto lastIn = [&] { return parse({"--log", dir.path(), "--paste", "sac305", "--reference", "last-in"}); };
  // No index yet: nothing to draw, and the runs to come may be one.
  CommandLine line = lastIn();
  ASSERT_EQ(line.action, Action::Run) << line.text.toStdString();
  EXPECT_TRUE(line.options.referenceLastIn);
  EXPECT_FALSE(line.options.reference);

  write("lotrix-a.csv", header + "2026-12-22T10:00:00.000+01:00,0.000,25,100,3,1,50,40,V1,on,\r\n");
  write("lotrix-b.csv", header + "2026-12-22T11:00:00.000+01:00,0.000,30,100,3,1,50,40,V1,on,\r\n" +
                            "2026-12-22T11:00:00.250+01:00,0.250,31,100,3,1,50,40,V1,on,\r\n");
  // Going back from the end, the row of d has no line end and does not count, and c has the
  // verdict out, so b is the last run marked in. Run a is in too, but earlier. No files are
  // written for c and d, so choosing either could not give the two records expected below.
  write("lotrix-runs.csv", "start,file,verdict\r\nx,lotrix-a.csv,in\r\nx,lotrix-b.csv,in\r\n"
                           "x,lotrix-c.csv,out\r\nx,lotrix-d.csv,in");  // d's row is cut
  line = lastIn();
  ASSERT_EQ(line.action, Action::Run) << line.text.toStdString();
  ASSERT_TRUE(line.options.reference);
  EXPECT_EQ(line.options.reference->file, "lotrix-b.csv");
  EXPECT_EQ(line.options.reference->recording.records.size(), 2u);

  // Each list leaves out one of the two options that last-in depends on: the first has no --log,
  // the second no --paste.
  for (const QStringList& args : {QStringList{"--reference", "last-in", "--paste", "sac305"},
                                  QStringList{"--reference", "last-in", "--log", dir.path()}}) {
    line = parse(args);
    EXPECT_EQ(line.action, Action::Error);
    EXPECT_TRUE(line.text.contains("--reference last-in needs --log and --paste")) << line.text.toStdString();
  }
}

TEST(CommandLine, VersionIsTheProjectVersion) {
  const QString expected = QStringLiteral("lotrix ") + QString::fromLatin1(kVersion.data(), kVersion.size());
  EXPECT_EQ(parse({"--version"}).text, expected);
  // Also holds the version constant to three numbers with dots between them. The pattern is
  // anchored at both ends, so a suffix after the third number would fail.
  EXPECT_TRUE(QRegularExpression("^lotrix \\d+\\.\\d+\\.\\d+$").match(expected).hasMatch());
}

TEST(CommandLine, HelpListsOptionsEnvironmentAndExitStatus) {
  const QString help = parse({"--help"}).text;
  // Fragments are checked instead of the whole text, so that the help can be reworded without
  // touching this test as long as its sections and these options stay.
  for (const char* part : {"Usage: lotrix", "/ih", "--help", "--version", "--log", "Environment:",
                           "QT_QPA_PLATFORM", "Exit status:", "2  a bad command line"}) {
    EXPECT_TRUE(help.contains(QString::fromUtf8(part))) << part << "\n" << help.toStdString();
  }
  // Qt's own options stay out of the list, and the text names no build path.
  EXPECT_FALSE(help.contains("--stylesheet")) << help.toStdString();
  // parse() passes /usr/bin/lotrix as the program, so a help text that used the whole of argument
  // 0 would show the folder.
  EXPECT_FALSE(help.contains("/usr/bin")) << help.toStdString();
}

// The help's last paragraphs are those of the system built for: its ports,
// its window systems and what closes the window there, and nothing of the
// other system's.
TEST(CommandLine, HelpNamesTheThingsOfTheSystemItWasBuiltFor) {
#ifdef _WIN32
  const char* const named[] = {"COM3", "Device Manager", "Ctrl+C", "that console is closed",
                               "windows or offscreen"};
  const char* const foreign[] = {"LOTRIX_COM", "/dev/", "ttyUSB", "ttyACM", "SIGINT", "SIGTERM",
                                 "SIGHUP", "xcb", "wayland", "X server", "compositor"};
#else
  const char* const named[] = {"LOTRIX_COM<N>=PATH", "/dev/pts/3", "ttyUSB*", "SIGHUP",
                               "xcb, wayland or offscreen", "the X server or the compositor"};
  const char* const foreign[] = {"Ctrl+C", "Device Manager"};
#endif
  const QString help = parse({"--help"}).text;
  for (const char* part : named) EXPECT_TRUE(help.contains(QString::fromUtf8(part))) << part << "\n" << help.toStdString();
  for (const char* part : foreign) {
    // Compared without regard to case, so that a word of the other system is found in any
    // capitals, while the wanted phrases above have to match exactly.
    EXPECT_FALSE(help.contains(QString::fromUtf8(part), Qt::CaseInsensitive)) << part << "\n" << help.toStdString();
  }
}

// Every option the help lists has its paragraph in the manual page.
TEST(CommandLine, ManualPageDescribesEveryOptionOfTheHelp) {
  QFile page(QStringLiteral(LOTRIX_MAN_PAGE));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << LOTRIX_MAN_PAGE;
  const QString roff = QString::fromUtf8(page.readAll());
  const QString help = parse({"--help"}).text;
  // Matches a help line of two spaces, an optional short form and the long name: "  -h, --help"
  // gives "help". MultilineOption makes ^ match at the start of each line and not just at the
  // start of the text.
  const QRegularExpression option(QStringLiteral("^  (?:-\\w, )?--([\\w-]+)"),
                                  QRegularExpression::MultilineOption);
  int listed = 0;
  for (auto match = option.globalMatch(help); match.hasNext(); ++listed) {
    const QString name = match.next().captured(1);
    // roff writes a hyphen as \-, so the name graph-samples is looked for as \-\-graph\-samples.
    EXPECT_TRUE(roff.contains(QStringLiteral("\\-\\-") + QString(name).replace('-', "\\-")))
        << "--" << name.toStdString() << " is not in the manual page";
  }
  // If the layout of the help changed and the pattern matched nothing, the loop would check
  // nothing and pass; this lower bound makes that a failure.
  EXPECT_GE(listed, 2) << help.toStdString();
}

}  // namespace
}  // namespace lotrix
