// Process entry: the "/ih" information box, or the monitor window with its
// element network until the window is closed (by the user, SIGINT, SIGTERM
// or SIGHUP; a close that stalls on the display ends it anyway). The exit code is 0 on both paths; --help, --version and
// --print-network print and exit with 0, a bad command line exits with 2.
// In a debug build the network is checked when built: a required point
// left unlinked stops the program with a message naming it.

#include <QApplication>
#include <QMessageBox>
#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/close_deadline.h"
#include "app/close_signal_watch.h"
#include "app/command_line.h"
#include "app/info_switch.h"
#include "app/main_form.h"
#include "core/cp1251.h"
#include "core/delivery.h"
#include "core/network_dot.h"
#include "core/network_record.h"
#include "core/stderr_line.h"
#include "platform/close_signals.h"
#include "platform/program_console.h"
#include "platform/raw_stderr.h"
#include "ui/style.h"
#include "ui/text.h"

namespace {

void showInfo(lotrix::CloseSignalWatch& closeSignals) {
  using namespace lotrix;
  QMessageBox box(QMessageBox::NoIcon, toQString("Lotrix Info"_cp),
                  toQString("Программа для мониторинга контроллера Lotrix V1.0."_cp),
                  QMessageBox::Ok);
  closeSignals.onSignal([&box] { box.done(QMessageBox::Ok); });
  box.exec();
  closeSignals.onSignal({});
}

#ifdef NDEBUG
constexpr bool kCheckNetwork = false;
#else
constexpr bool kCheckNetwork = true;
#endif

// The main container, with delivery off while it is built; written into
// `record` when one is given.
std::unique_ptr<lotrix::MainContainer> buildMainContainer(const lotrix::MonitorOptions& options,
                                                          lotrix::NetworkRecord* record) {
  std::optional<lotrix::NetworkRecording> recording;
  if (record) recording.emplace(*record);
  return lotrix::buildContainer<lotrix::MainContainer>(options);
}

// The network while its window runs, for the exit handler.
std::atomic<lotrix::MainContainer*> runningForm{nullptr};

// Qt ends the process with exit(1) from the event loop when the connection
// to the display breaks (the X server killed). The recording is finished
// first, and the exit status tells a lost display from a close.
void onExitWhileRunning() {
  lotrix::MainContainer* form = runningForm.exchange(nullptr);
  if (!form) return;
  form->finishRecording();
  lotrix::platform::writeRawStderr(lotrix::stderrLine(
      "the connection to the display broke; serial port closed, ending with exit status " +
      std::to_string(lotrix::kExitDisplayLost)));
  std::_Exit(lotrix::kExitDisplayLost);
}

void runMonitor(lotrix::CloseSignalWatch& closeSignals, lotrix::CloseDeadline& deadline,
                const lotrix::MonitorOptions& options) {
  using namespace lotrix;
  NetworkRecord network;
  const std::unique_ptr<MainContainer> built =
      buildMainContainer(options, kCheckNetwork ? &network : nullptr);
  if (kCheckNetwork) network.requireComplete();
  MainContainer& form = *built;
  closeSignals.onSignal([&form] { form.mainForm.userClose(); });
  deadline.setCloser([&form] { form.finishRecording(); });
  // Registered after the network (and what Qt made for it) exists, so that
  // it runs before those static objects go.
  static const bool exitHandler = std::atexit(onExitWhileRunning) == 0;
  (void)exitHandler;
  runningForm.store(&form);
  Delivery::startUp();  // fires the start event, then shows the window
  QApplication::exec();
  runningForm.store(nullptr);
  closeSignals.onSignal({});
  // The window's close event has closed the port. The run log is finished
  // here, while the close deadline may still do the same from its thread.
  form.finishRecording();
  deadline.setCloser({});
}  // the network is released here, before the application object

// Writes UTF-8 `text` and a line feed to standard output (a Windows console
// takes it as UTF-16) and closes it, so that a failure of the last write is
// seen too; says so on stderr when it fails.
bool printed(const std::string& text) {
  errno = 0;
  const bool written = lotrix::platform::writeStandardOutput(text.ends_with('\n') ? text : text + '\n');
  if (written && std::fclose(stdout) == 0) return true;
  lotrix::platform::writeRawStderr(lotrix::stderrLine(std::string("cannot write the output: ") +
                                                      std::strerror(errno != 0 ? errno : EIO)));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using lotrix::CommandLine;
  // Decided on the raw arguments: QApplication takes some of its own out,
  // and nothing else matters after an exact "/ih".
  const bool info = lotrix::isInfoSwitch(std::vector<std::string>(argv, argv + argc));
  lotrix::platform::useParentConsole();
  // Every stderr line the same way: UTF-16 to a Windows console, as the
  // close deadline's and the exit handler's lines go.
  lotrix::setStderrWriter(&lotrix::platform::writeRawStderr);
  CommandLine command;
  if (!info) {
    // The system's wide arguments where it has them: a --log folder in any
    // script, whatever the code page.
    QStringList arguments;
    for (const std::wstring& argument : lotrix::platform::wideArguments()) {
      arguments << QString::fromStdWString(argument);
    }
    if (arguments.isEmpty()) {
      for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    }
    command = lotrix::parseCommandLine(arguments);
    switch (command.action) {
      case CommandLine::Action::Run:
        break;
      case CommandLine::Action::Help:
      case CommandLine::Action::Version:
        return printed(command.text.toUtf8().toStdString()) ? lotrix::kExitOk : lotrix::kExitNotWritten;
      case CommandLine::Action::PrintNetwork:
        // The network is built but never shown: no window system is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        break;
      case CommandLine::Action::Error:
        // The text begins with "lotrix: " already.
        lotrix::platform::writeRawStderr(lotrix::escapeControls(command.text.toUtf8().toStdString()) + '\n');
        return lotrix::kExitUsage;
    }
  }

  // Caught before the application object, so a signal during start-up is kept.
  const lotrix::platform::CloseSignals closeSignals;
  // From the first signal on, also while the application object goes.
  lotrix::CloseDeadline closeDeadline(closeSignals);
  QApplication app(argc, argv);
  // Names the installed desktop entry, so that a Wayland compositor shows its
  // icon and name for the window.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.lotrix.Monitor"));
  lotrix::installDesignStyle();
  lotrix::CloseSignalWatch closeWatch(closeSignals);
  if (info) {
    showInfo(closeWatch);
  } else if (command.action == CommandLine::Action::PrintNetwork) {
    lotrix::NetworkRecord network;
    // Printed as built, complete or not: the picture shows what is missing.
    // The run log's network is the same without its folder, which a print
    // does not make.
    lotrix::MonitorOptions options = command.options;
    options.logDirectory.clear();
    const auto form = buildMainContainer(options, &network);
    return printed(lotrix::networkDot(network)) ? lotrix::kExitOk : lotrix::kExitNotWritten;
  } else {
    runMonitor(closeWatch, closeDeadline, command.options);
  }
  return 0;
}
