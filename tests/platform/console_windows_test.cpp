// Standard output and error on Windows: to a console as UTF-16, so that
// Cyrillic shows whatever the console's code page; to a file as the UTF-8
// bytes, unchanged.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/program_console.h"
#include "platform/raw_stderr.h"

namespace lotrix::platform {
namespace {

// The test's standard output and error go to `handle` while it lives.
class StandardHandles {
 public:
  explicit StandardHandles(HANDLE handle)
      : output_(GetStdHandle(STD_OUTPUT_HANDLE)), error_(GetStdHandle(STD_ERROR_HANDLE)) {
    SetStdHandle(STD_OUTPUT_HANDLE, handle);
    SetStdHandle(STD_ERROR_HANDLE, handle);
  }
  ~StandardHandles() {
    SetStdHandle(STD_OUTPUT_HANDLE, output_);
    SetStdHandle(STD_ERROR_HANDLE, error_);
  }
  StandardHandles(const StandardHandles&) = delete;
  StandardHandles& operator=(const StandardHandles&) = delete;

 private:
  HANDLE output_, error_;
};

// The characters of row `row` of a console screen, trailing blanks removed.
std::wstring screenRow(HANDLE screen, short row) {
  wchar_t cells[80];
  DWORD read = 0;
  EXPECT_TRUE(ReadConsoleOutputCharacterW(screen, cells, 80, COORD{0, row}, &read));
  std::wstring text(cells, read);
  while (!text.empty() && text.back() == L' ') text.pop_back();
  return text;
}

TEST(WindowsConsoleText, GoesToAConsoleAsUtf16WhateverItsCodePage) {
  // A console of the test's own (under wine, a test run through pipes has
  // one without a screen).
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  int pages = 0;
  // Code pages without Cyrillic, and one with it (where the console has it).
  for (const UINT page : {437u, 1252u, 866u}) {
    SCOPED_TRACE(page);
    if (!SetConsoleOutputCP(page) || GetConsoleOutputCP() != page) continue;
    ++pages;
    const HANDLE screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                    nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE);
    {
      const StandardHandles to(screen);
      EXPECT_TRUE(writeStandardOutput("Кнопка \"СТОП\"\n"));
      writeRawStderr("lotrix: папка C:\\Журналы\n");
    }
    EXPECT_EQ(screenRow(screen, 0), L"Кнопка \"СТОП\"");
    EXPECT_EQ(screenRow(screen, 1), L"lotrix: папка C:\\Журналы");
    CloseHandle(screen);
  }
  EXPECT_GE(pages, 1);
  FreeConsole();
}

TEST(WindowsConsoleText, GoesToAFileAsItsUtf8Bytes) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "lotrix-console-text-test.txt";
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  {
    const StandardHandles to(file);
    EXPECT_TRUE(writeStandardOutput("СТОП\n"));
    writeRawStderr("lotrix: C:\\Журналы\n");
  }
  CloseHandle(file);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  std::filesystem::remove(path);
  EXPECT_EQ(bytes, "СТОП\nlotrix: C:\\Журналы\n");
}

}  // namespace
}  // namespace lotrix::platform
