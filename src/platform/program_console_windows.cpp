// Windows: the wide command line, the parent's console for a program of the
// GUI subsystem, which gets none of its own, and text written to it as the
// console shows it.

#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/console_windows.h"
#include "platform/program_console.h"

namespace lotrix::platform {

std::vector<std::wstring> wideArguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return {};
  std::vector<std::wstring> result(arguments, arguments + count);
  LocalFree(arguments);
  return result;
}

namespace {

bool goesSomewhere(DWORD stream) {
  const HANDLE handle = GetStdHandle(stream);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void toConsole(DWORD stream, std::FILE* file) {
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  SetStdHandle(stream, console);
  if (std::FILE* reopened = std::freopen("CONOUT$", "w", file); reopened == stderr) {
    std::setvbuf(reopened, nullptr, _IONBF, 0);
  }
}

}  // namespace

void useParentConsole() {
  // Redirected to a file or a pipe: it goes there already.
  const bool output = goesSomewhere(STD_OUTPUT_HANDLE);
  const bool error = goesSomewhere(STD_ERROR_HANDLE);
  if (output && error) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from no console
  if (!output) toConsole(STD_OUTPUT_HANDLE, stdout);
  if (!error) toConsole(STD_ERROR_HANDLE, stderr);
}

bool writeStandardOutput(std::string_view text) { return windows::writeStandardHandle(STD_OUTPUT_HANDLE, text); }

void useBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace lotrix::platform
