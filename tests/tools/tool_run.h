#pragma once
// A command-line tool of this build run through the shell, for the tests of
// the real binaries: its exit status and what it wrote to standard output
// and standard error.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lotrix::testing {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `program` with `args` (already quoted where needed), its output
// through files in `scratch`; standard output to `outTo` instead when given.
inline ToolRun runTool(const std::string& program, const std::string& args, const std::filesystem::path& scratch,
                       const std::string& outTo = {}) {
  const std::filesystem::path out = scratch / "stdout", err = scratch / "stderr";
  const std::string command = "'" + program + "' " + args + " >'" + (outTo.empty() ? out.string() : outTo) +
                              "' 2>'" + err.string() + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readAll(out), readAll(err)};
}

}  // namespace lotrix::testing
