// Runs a fuzz target's checks on given inputs without libFuzzer, so that the
// seeds run in every ordinary build. Arguments: input files, or directories
// whose regular files are inputs. Exits 1 when an input cannot be read or
// none is given; a failed check stops the process as under the fuzzer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool replay(const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  // Exactly the input's size, so that a read past its end is seen by the
  // address sanitizer.
  std::vector<std::uint8_t> input(error ? 0 : static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  if (error || !in.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()))) {
    std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
    return false;
  }
  LLVMFuzzerTestOneInput(input.data(), input.size());
  std::printf("replayed %s (%zu bytes)\n", file.string().c_str(), input.size());
  return true;
}

std::vector<fs::path> inputsOf(const fs::path& argument, std::error_code& error) {
  if (!fs::is_directory(argument, error)) return {argument};
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(argument, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    const std::vector<fs::path> files = inputsOf(argv[i], error);
    if (error) {
      std::fprintf(stderr, "cannot list %s: %s\n", argv[i], error.message().c_str());
      return 1;
    }
    for (const fs::path& file : files) {
      if (!replay(file)) return 1;
      ++replayed;
    }
  }
  if (replayed == 0) {
    std::fprintf(stderr, "no input to replay\n");
    return 1;
  }
  return 0;
}
