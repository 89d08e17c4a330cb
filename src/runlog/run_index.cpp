/*
 * Appends one run's row to the index file in its folder, handing over the header together with the
 * row.
 */
#include "runlog/run_index.h"

#include <memory>

#include "platform/log_file.h"
#include "platform/path_text.h"
#include "review/run_summary.h"

namespace lotrix {

bool appendRunIndexRow(const std::filesystem::path& folder, const std::string& row, Reason& error) {
  const std::filesystem::path path = folder / kRunIndexName;
  std::error_code code;
  const std::unique_ptr<platform::LogFile> file = platform::LogFile::openToAppend(path, code);
  // Opening and appending both leave their failure in `code`, so one message below serves either.
  if (file) {
    code = file->appendLocked(review::indexHeader(), row);
  }
  if (!code) return true;
  error = Reason{"cannot write the folder index ", "не удалось записать оглавление папки "} +
          Reason::same(platform::pathText(path) + ": " + code.message());
  return false;
}

}  // namespace lotrix
