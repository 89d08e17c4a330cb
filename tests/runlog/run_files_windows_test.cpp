// The run log's folder on Windows: made with the folders above it, told with
// backslashes and with the reason Windows gives when it cannot be made.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/path_text.h"
#include "runlog/run_files.h"
#include "runlog/run_log_fixture.h"

namespace lotrix {
namespace {

using testing::TempFolder;

std::filesystem::path utf8Path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// The first drive letter from Q: on that names no drive here.
std::string absentDrive() {
  const DWORD drives = GetLogicalDrives();
  for (char letter = 'Q'; letter <= 'Y'; ++letter) {
    if ((drives & (1u << (letter - 'A'))) == 0) return std::string(1, letter) + ":";
  }
  return {};
}

TEST(WindowsRunFolder, MadeWithTheFoldersAboveItInAnyScript) {
  TempFolder temp;
  const std::filesystem::path folder = temp.path() / utf8Path("Журналы/пайка/2026");
  Reason error;
  ASSERT_TRUE(RunFiles::checkFolder(folder, error)) << error.english;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(RunFiles::ensureFolder(folder, error)) << error.english;  // there already
}

TEST(WindowsRunFolder, AFolderThatCannotBeMadeIsToldAsWindowsWritesItWithWindowsReason) {
  const std::string drive = absentDrive();
  ASSERT_FALSE(drive.empty());
  // The reason the system itself gives for this folder.
  const std::wstring wide = std::filesystem::path(drive + "\\Run logs").wstring();
  ASSERT_FALSE(CreateDirectoryW(wide.c_str(), nullptr));
  const std::string reason = std::system_category().message(static_cast<int>(GetLastError()));

  TempFolder temp;
  const std::filesystem::path plain = temp.path() / "plain";
  std::filesystem::create_directories(plain);
  const std::filesystem::path file = plain / "taken";
  { std::ofstream(file) << "x"; }
  struct Case {
    std::filesystem::path folder;  // as the command line gives it, with forward slashes
    std::string told;              // the start of the English line
  };
  const Case cases[] = {
      {drive + "/Run logs", "cannot create the folder " + drive + "\\Run logs: " + reason},
      {drive + "/Run logs/" + "deeper", "cannot create the folder " + drive + "\\Run logs\\deeper: " + reason},
      {utf8Path(drive + "/Журнал"), "cannot create the folder " + drive + "\\Журнал: " + reason},
      // Below a file: the file is no folder, and Windows says why.
      {file / "sub", "cannot create the folder " + platform::pathText(file / "sub") + ": "},
  };
  for (const Case& c : cases) {
    Reason error;
    EXPECT_FALSE(RunFiles::checkFolder(c.folder, error)) << c.told;
    EXPECT_EQ(error.english.rfind(c.told, 0), 0u) << error.english;
    EXPECT_EQ(error.english.find('/'), std::string::npos) << error.english;
    EXPECT_EQ(error.english.find("too long"), std::string::npos) << error.english;
    EXPECT_EQ(error.russian.rfind("не удалось создать папку ", 0), 0u) << error.russian;
  }
}

}  // namespace
}  // namespace lotrix
