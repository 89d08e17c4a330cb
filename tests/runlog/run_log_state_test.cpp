// The run log's words for the status line.

#include <gtest/gtest.h>

#include "runlog/run_log_state.h"

namespace lotrix {
namespace {

// Builds run log states by hand, with no writer or disk, and compares the two status line texts
// made from each: what is being logged, and what is going wrong.
TEST(RunLogStatusTexts, SayWhatTheRunLogIsDoingAndWhatItCannotWrite) {
  // The expected texts hold only the second, Russian wording; the first must not show up in them.
  const Reason full{"cannot write /r/a.csv: No space left on device",
                    "не удалось записать /r/a.csv: No space left on device"};
  struct Case {
    RunLogState state;
    const char* status;
    // Empty when nothing is failing; losses counted in lostInRun alone leave it empty.
    const char* failing;
  };
  // The two counts stay apart: lostInRun 2 with leavingOut 3 gives 2 in the status and 3 in the
  // failing text. The prefix "/r/" ends in a slash, so "/r:" keeps its path.
  const Case cases[] = {
      {{}, "Журнал: ожидание процесса", ""},
      {{.file = "a.csv"}, "Журнал: a.csv", ""},
      {{.file = "a.csv", .lostInRun = 6}, "Журнал: a.csv, пропущено записей: 6", ""},
      {{.file = "a.csv", .leavingOut = 1}, "Журнал: a.csv", "Журнал: запись отстаёт, пропущено записей: 1"},
      {{.failure = full}, "Журнал: ожидание процесса", "Журнал: не удалось записать /r/a.csv: No space left on device"},
      {{.file = "a.csv", .lostInRun = 2, .leavingOut = 3, .failure = full},
       "Журнал: a.csv, пропущено записей: 2",
       "Журнал: не удалось записать /r/a.csv: No space left on device; пропущено записей: 3"},
      // The folder's files by their names; the folder itself as it is.
      {{.failure = full, .folderPrefix = "/r/"}, "Журнал: ожидание процесса",
       "Журнал: не удалось записать a.csv: No space left on device"},
      {{.failure = {"", "не удалось записать в папку /r: Permission denied; /r/x.csv, /r/y.png"}, .folderPrefix = "/r/"},
       "Журнал: ожидание процесса", "Журнал: не удалось записать в папку /r: Permission denied; x.csv, y.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runLogStatusText(c.state), c.status);
    // Several cases share a status, so this label alone may not identify the row.
    EXPECT_EQ(runLogFailingText(c.state), c.failing) << c.status;
  }
}

}  // namespace
}  // namespace lotrix
