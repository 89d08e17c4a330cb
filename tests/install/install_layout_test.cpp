// `cmake --install` of this build into a fresh prefix: the three programs,
// their manual pages, the desktop entry, the icons at every size and the
// metainfo, each where the desktop looks for it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/version.h"
#include "support/x_server.h"

namespace lotrix {
namespace {

namespace fs = std::filesystem;
using testing::run;

// A std::string copy of the version, so that it can be joined with literals in the expected texts
// below.
const std::string kVersionText(kVersion);

std::string readAll(const fs::path& path) {
  // Binary mode keeps the bytes as they are, which the PNG check needs. A file that cannot be
  // opened gives an empty string, so the checks on its content fail.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Width and height from a PNG's header chunk; 0 x 0 when it is no PNG.
std::array<std::uint32_t, 2> pngSize(const fs::path& path) {
  const std::string data = readAll(path);
  // 24 bytes cover the 8-byte signature, the chunk's length and type at 8 and 12, and width and
  // height at 16 and 20. The size test comes first, so the later reads stay inside the data.
  if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      data.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  auto be32 = [&](std::size_t at) {
    std::uint32_t value = 0;
    // The cast to unsigned char stops bytes of 0x80 and above from being sign-extended. The bytes
    // 00 00 01 00 give 256.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
  };
  return {be32(16), be32(20)};
}

// The install runs once for the whole suite and the tests only read the tree, so they can run in
// any order.
class InstallTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string dir = (fs::temp_directory_path() / "lotrix-install-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer with a unique name, so the prefix is taken
    // from dir after the call.
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    prefix_ = dir;
    // The shell appends the exit status as the last line of the output. The check below can then
    // test success and print the full install log when it fails.
    const std::string log = run("'" LOTRIX_CMAKE "' --install '" LOTRIX_BUILD_DIR "' --prefix '" +
                                prefix_.string() + "' 2>&1; echo \"exit $?\"");
    ASSERT_TRUE(log.ends_with("exit 0\n")) << log;
  }
  static void TearDownTestSuite() { fs::remove_all(prefix_); }

  static fs::path prefix_;
};

// A static data member that is not inline needs this one definition outside the class.
fs::path InstallTree::prefix_;

TEST_F(InstallTree, EveryFileIsInItsPlace) {
  for (const char* program : {"lotrix", "lotrix-sim", "lotrix-decode", "lotrix-runs"}) {
    const fs::path binary = prefix_ / "bin" / program;
    EXPECT_TRUE(fs::is_regular_file(binary)) << binary;
    // The execute bit for others is tested, so a program that only its owner could start would
    // fail.
    EXPECT_NE(fs::status(binary).permissions() & fs::perms::others_exec, fs::perms::none) << binary;
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/man/man1" / (std::string(program) + ".1.gz")))
        << program;
  }
  for (const char* file : {"share/applications/org.lotrix.Monitor.desktop",
                           "share/metainfo/org.lotrix.Monitor.metainfo.xml",
                           "share/icons/hicolor/scalable/apps/lotrix.svg",
                           "share/doc/lotrix/copyright", "share/doc/lotrix/changelog.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
  }
}

TEST_F(InstallTree, EachIconHasTheSizeOfItsFolder) {
  for (const std::uint32_t size : {16u, 32u, 48u, 64u, 128u, 256u}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const fs::path icon = prefix_ / "share/icons/hicolor" / folder / "apps/lotrix.png";
    // The size is read from the image itself, so an icon of the wrong size copied into a folder is
    // caught.
    EXPECT_EQ(pngSize(icon), (std::array<std::uint32_t, 2>{size, size})) << icon;
  }
  const std::string svg = readAll(prefix_ / "share/icons/hicolor/scalable/apps/lotrix.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 48 48\""), std::string::npos);
}

TEST_F(InstallTree, DesktopEntryAndMetainfoNameTheProgramAndItsVersion) {
  const std::string entry = readAll(prefix_ / "share/applications/org.lotrix.Monitor.desktop");
  // The line breaks at both ends make each search match a whole line. Exec=lotrix-sim, for
  // example, would not pass for Exec=lotrix.
  for (const char* line : {"\nName=Lotrix Monitor\n",
                           "\nComment=Программа для мониторинга контроллера Lotrix\n",
                           "\nExec=lotrix\n", "\nIcon=lotrix\n"}) {
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  }
  const std::string metainfo = readAll(prefix_ / "share/metainfo/org.lotrix.Monitor.metainfo.xml");
  EXPECT_NE(metainfo.find("<release version=\"" + kVersionText + "\""), std::string::npos) << metainfo;
  EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">org.lotrix.Monitor.desktop<"),
            std::string::npos);
  EXPECT_EQ(metainfo.find('@'), std::string::npos) << "a placeholder was left unset";
}

// The same version for all of them, and no display needed to print it.
TEST_F(InstallTree, EveryProgramPrintsTheProjectVersion) {
  for (const std::string program : {"lotrix", "lotrix-sim", "lotrix-decode", "lotrix-runs"}) {
    // Both display variables are removed while the xcb platform is requested, so a program that
    // opened a display before handling --version would fail. Error output is merged in, which
    // means any extra warning also breaks the exact comparison.
    const std::string out =
        run("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb '" +
            (prefix_ / "bin" / program).string() + "' --version 2>&1; echo \"exit $?\"");
    EXPECT_EQ(out, program + " " + kVersionText + "\nexit 0\n");
  }
}

}  // namespace
}  // namespace lotrix
