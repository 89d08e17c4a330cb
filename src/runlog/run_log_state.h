#pragma once
// What the run log is doing, as the writer reports it, and its words for
// the status line (Russian, UTF-8):
//
//   between runs       "Журнал: ожидание процесса"
//   a run written      "Журнал: lotrix-20261222-101503.csv"
//   with gaps in it    "Журнал: lotrix-20261222-101503.csv, пропущено записей: 6"
//   failing (red)      "Журнал: не удалось записать lotrix-….csv: No space left on device"
//                      (the files of the folder by their names, so that
//                      the reason and the count fit in the line)
//   leaving out (red)  "Журнал: запись отстаёт, пропущено записей: 6"
//                      (after a failure's text when there is one)

#include <cstddef>
#include <string>

#include "core/reason.h"

namespace lotrix {

struct RunLogState {
  std::string file{};            // the CSV of the run written (its name); empty between runs
  std::size_t lostInRun = 0;     // records of that run left out, each gap marked in its CSV
  std::size_t leavingOut = 0;    // records being left out now, not marked yet
  Reason failure{};              // why nothing is written now; empty while it is
  std::string folderPrefix{};    // the folder's path with a separator after it, as failures give it

  bool operator==(const RunLogState&) const = default;
};

// The run log's part of the status line.
std::string runLogStatusText(const RunLogState& state);
// Why it cannot write, or what it is leaving out, for the line's red text;
// empty while neither.
std::string runLogFailingText(const RunLogState& state);

}  // namespace lotrix
