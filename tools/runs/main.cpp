// lotrix-runs: the figures and verdicts of soldering runs from run CSVs.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/version.h"
#include "platform/program_console.h"
#include "platform/raw_stderr.h"
#include "runs/runs_job.h"
#include "runs/runs_options.h"

namespace {

// The arguments after the program's name as UTF-8 (on Windows from the
// system's wide command line, so that any folder name survives).
std::vector<std::string> arguments(int argc, char** argv) {
  std::vector<std::string> args;
  const std::vector<std::wstring> wide = lotrix::platform::wideArguments();
  if (!wide.empty()) {
    for (std::size_t i = 1; i < wide.size(); ++i) args.push_back(lotrix::runs::textOf(wide[i]));
    return args;
  }
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

// Standard output and error go out as UTF-8, or as UTF-16 to a Windows
// console, so that a Cyrillic folder's name shows on any code page.
void tell(const std::string& line) { lotrix::platform::writeRawStderr("lotrix-runs: " + line + "\n"); }

int written(const std::string& text, int status) {
  const bool wrote = lotrix::platform::writeStandardOutput(text);
  if (std::fclose(stdout) != 0 || !wrote) {
    tell(std::string("cannot write the output: ") + std::strerror(errno != 0 ? errno : EIO));
    return 2;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lotrix::runs;
  lotrix::platform::useBinaryStandardStreams();
  const ParsedOptions parsed = parseOptions(arguments(argc, argv));
  if (!parsed.options) {
    tell(parsed.error);
    lotrix::platform::writeRawStderr(usage());
    return 2;
  }
  const Options& options = *parsed.options;
  if (options.help) return written(usage(), 0);
  if (options.version) {
    return written("lotrix-runs " + std::string(lotrix::kVersion) + "\n", 0);
  }
  std::string out;
  const int status = runJob(options, out, tell);
  return written(out, status);
}
