// lotrix-decode: turns a captured controller stream back into records.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

#include "decode/decode_options.h"
#include "decode/decode_run.h"

int main(int argc, char** argv) {
  using namespace lotrix::decode;
  const ParsedOptions parsed =
      parseOptions(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  if (!parsed.options) {
    std::fprintf(stderr, "lotrix-decode: %s\n%s", parsed.error.c_str(), usage().c_str());
    return 2;
  }
  const Options& options = *parsed.options;
  if (options.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }

  const char* name = options.file.empty() ? "standard input" : options.file.c_str();
  std::FILE* in = options.file.empty() ? stdin : std::fopen(name, "rb");
  if (!in) {
    std::fprintf(stderr, "lotrix-decode: cannot open %s: %s\n", name, std::strerror(errno));
    return 1;
  }
  const int readError = decodeStream(in, stdout, options);
  if (in != stdin) std::fclose(in);
  if (readError != 0) {
    std::fprintf(stderr, "lotrix-decode: cannot read %s: %s\n", name, std::strerror(readError));
    return 1;
  }
  return 0;
}
