// lotrix-runs: the figures and verdicts of soldering runs from run CSVs.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/version.h"
#include "platform/program_console.h"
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

int written(const std::string& text, int status) {
  const bool wrote = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fclose(stdout) != 0 || !wrote) {
    std::fprintf(stderr, "lotrix-runs: cannot write the output: %s\n", std::strerror(errno != 0 ? errno : EIO));
    return 2;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lotrix::runs;
  lotrix::platform::useBinaryStandardOutput();
  const ParsedOptions parsed = parseOptions(arguments(argc, argv));
  if (!parsed.options) {
    std::fprintf(stderr, "lotrix-runs: %s\n%s", parsed.error.c_str(), usage().c_str());
    return 2;
  }
  const Options& options = *parsed.options;
  if (options.help) return written(usage(), 0);
  if (options.version) {
    return written("lotrix-runs " + std::string(lotrix::kVersion) + "\n", 0);
  }
  std::string out;
  const int status = runJob(options, out, [](const std::string& line) {
    std::fprintf(stderr, "lotrix-runs: %s\n", line.c_str());
  });
  return written(out, status);
}
