// lotrix-decode.exe of the Windows build under wine, a capture piped into
// its standard input, against this build's Linux decoder: the same bytes
// come out, also for a capture with CR LF and a Ctrl-Z byte (0x1A) in it.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/needs_program.h"

namespace lotrix {
namespace {

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WindowsDecoder : public ::testing::Test {
 protected:
  void SetUp() override {
    LOTRIX_NEEDS(std::string_view(LOTRIX_WINDOWS_DECODE) != "" && std::getenv("WINEPREFIX") != nullptr,
                 "lotrix-decode.exe (LOTRIX_WINDOWS_DECODE) and its wine prefix (WINEPREFIX)");
    dir_ = std::filesystem::temp_directory_path() / ("lotrix-windows-decode-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // What `decoder` with `options` writes for `capture` piped into it.
  std::string decoded(const std::string& decoder, const std::string& capture, const std::string& options) {
    const std::filesystem::path in = dir_ / "capture", out = dir_ / "out", err = dir_ / "err";
    std::ofstream(in, std::ios::binary) << capture;
    const std::string command = "cat '" + in.string() + "' | " + decoder + " " + options + " >'" + out.string() +
                                "' 2>'" + err.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command << "\n" << fileBytes(err);
    return fileBytes(out);
  }

  std::filesystem::path dir_;
};

TEST_F(WindowsDecoder, GivesTheLinuxDecodersBytesForACapturePipedIn) {
  const std::string capture =
      "WK=215VP=3\r\nRL=150hG=0SrSN=1\r\n"  // CR LF within and between records
      "WK=216VP=4\x1aRL=151SN=2"             // a Ctrl-Z byte
      "WK=217VP=5RL=152SN=3WK=";             // and records after it
  const std::string windows = std::string("'") + LOTRIX_WINE_RUN + "' '" + LOTRIX_WINDOWS_DECODE + "'";
  for (const char* options : {"", "--csv"}) {
    SCOPED_TRACE(options);
    const std::string onLinux = decoded(LOTRIX_DECODE_PATH, capture, options);
    ASSERT_NE(onLinux.find("217"), std::string::npos) << onLinux;  // the fixture reaches past the Ctrl-Z
    ASSERT_NE(onLinux.find("\\r\\n"), std::string::npos) << onLinux;
    EXPECT_EQ(decoded(windows, capture, options), onLinux);
  }
}

}  // namespace
}  // namespace lotrix
