/*
 * Checks that text bound for stderr stays on one line: control characters are escaped first, then
 * the prefix and the final newline are added, and a writer set by the program receives the
 * finished line.
 */
#include "core/stderr_line.h"

#include <gtest/gtest.h>

#include <string>

namespace lotrix {
namespace {

TEST(StderrLine, ControlCharactersAreEscapedSoAMessageIsOneLine) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case cases[] = {
      {"/dev/pts/3", "/dev/pts/3"},
      {"a\nlotrix: forged", "a\\nlotrix: forged"},
      {"\r\t", "\\r\\t"},
      {std::string_view("\x00\x1b[2K\x7f", 6), "\\x00\\x1b[2K\\x7f"},
      {"C:\\runs\\Пайка", "C:\\runs\\Пайка"},  // backslashes and UTF-8 stay
  };
  for (const Case& c : cases) EXPECT_EQ(escapeControls(c.in), c.out) << c.in;
  EXPECT_EQ(stderrLine("run log: x\ny"), "lotrix: run log: x\\ny\n");
}

std::string told;  // what the writer below was given

// The writer captures nothing, so it collects into the namespace-level `told`. It is reset before
// the check so that later lines don't land there.
TEST(StderrLine, ToldLinesGoWholeToTheProgramsWriterOnceItNamesOne) {
  setStderrWriter([](std::string_view line) { told += line; });
  tellStderr("папка C:\\Журналы\nlotrix: forged");
  tellStderr("second");
  setStderrWriter(nullptr);
  EXPECT_EQ(told, "lotrix: папка C:\\Журналы\\nlotrix: forged\nlotrix: second\n");
}

}  // namespace
}  // namespace lotrix
