/*
 * Loops over write(2): a short write resumes at the first unsent byte, an interrupted one is
 * retried, any other error ends it.
 */
#include "platform/raw_stderr.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace lotrix::platform {

void writeRawStderr(std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace lotrix::platform
