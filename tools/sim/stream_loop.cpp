#include "sim/stream_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lotrix::sim {

StreamLoop::StreamLoop(const SimOptions& options, SerialLine& line, int wakeFd, std::ostream& log)
    : options_(options),
      line_(line),
      wakeFd_(wakeFd),
      log_(log),
      model_(options.seed),
      injector_(options.seed) {}

void StreamLoop::run() {
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / options_.rate));
  const auto start = Clock::now();
  for (std::uint64_t k = 0; !options_.count || k < *options_.count; ++k) {
    // Paced: wait for the record's slot. Fast: still take input once a record.
    const auto slot = options_.fast ? Clock::now() : start + period * static_cast<long>(k);
    if (wait(slot, false) == Wake::End) return;
    listening_ = line_.receives();

    model_.advanceTo(static_cast<double>(k) / options_.rate);
    std::vector<RecordField> fields = recordFields(telemetryOf(model_.state()));
    const std::vector<std::string> bursts =
        options_.faults ? injector_.apply(std::move(fields))
                        : std::vector<std::string>{joinFields(fields)};
    if (options_.fast) {
      if (!sendFast(bursts)) return;
    } else {
      line_.discardUnreadAbove(kStaleLimit);
      if (!sendPaced(bursts)) return;
    }
  }
  drain();
}

StreamLoop::Wake StreamLoop::wait(Clock::time_point deadline, bool forRoom) {
  for (;;) {
    const auto now = Clock::now();
    const long long left =
        deadline > now
            ? std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()
            : 0;
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {line_.fd(), 0, 0}};
    if (listening_) fds[1].events |= POLLIN;
    if (forRoom) fds[1].events |= POLLOUT;
    if (fds[1].events == 0) fds[1].fd = -1;
    const int ready = poll(fds, 2, static_cast<int>(std::min(left, 1000LL)));
    if (ready < 0 && errno != EINTR) {
      log_ << "lotrix-sim: cannot wait for the line: " << std::strerror(errno) << std::endl;
      return Wake::End;
    }
    if (fds[0].revents != 0) return Wake::End;

    const short line = fds[1].revents;
    if ((line & POLLIN) != 0) {
      takeInput();
    } else if ((line & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      listening_ = false;  // nothing to read until the next record looks again
    }
    if (forRoom && (line & (POLLOUT | POLLHUP | POLLERR | POLLNVAL)) != 0) return Wake::Room;
    if (Clock::now() >= deadline) return Wake::Deadline;
  }
}

void StreamLoop::takeInput() {
  bool hungUp = false;
  const std::string received = line_.readReceived(hungUp);
  if (hungUp) listening_ = false;
  for (const char c : received) {
    if (c != 'S') continue;
    const bool wasRunning = model_.stop();
    log_ << "lotrix-sim: stop command received" << (wasRunning ? "" : " (no process running)")
         << std::endl;
  }
}

bool StreamLoop::sendPaced(const std::vector<std::string>& bursts) {
  auto burstStart = Clock::now();
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    const std::string& burst = bursts[i];
    if (i > 0) burstStart += kBurstGap;
    std::size_t sent = 0;
    while (sent < burst.size()) {
      if (wait(burstStart + kByteTime * static_cast<long>(sent), false) == Wake::End) return false;
      // Every byte whose time has come goes out now; what the line does not
      // take is lost, as on a wire nobody listens to.
      const auto due = static_cast<std::size_t>((Clock::now() - burstStart) / kByteTime) + 1;
      const std::size_t n = std::min(burst.size(), std::max(due, sent + 1)) - sent;
      line_.write(std::string_view(burst).substr(sent, n));
      sent += n;
    }
    burstStart += kByteTime * static_cast<long>(burst.size());
  }
  return true;
}

bool StreamLoop::sendFast(const std::vector<std::string>& bursts) {
  for (const std::string& burst : bursts) {
    const auto giveUp = Clock::now() + kRoomWait;
    std::string_view rest = burst;
    while (!rest.empty()) {
      rest.remove_prefix(line_.write(rest));
      if (rest.empty()) break;
      const Wake woke = wait(giveUp, true);
      if (woke == Wake::End) return false;
      if (woke == Wake::Deadline) {
        // Full for a long while: nobody reads. Drop the rest of the burst and
        // the backlog, so the next reader starts with fresh records.
        line_.discardUnreadAbove(0);
        break;
      }
    }
  }
  return true;
}

void StreamLoop::drain() {
  if (!line_.isPseudoTerminal()) {
    line_.drainDevice();
    return;
  }
  // Closing the master discards what the reader has not read yet, so give it
  // time to take the last records. Empty twice in a row means done (the kernel
  // moves buffered bytes to the reader's queue in the background).
  const auto giveUp = Clock::now() + kDrainWait;
  bool emptyBefore = false;
  while (Clock::now() < giveUp) {
    const bool empty = line_.unread() == 0;
    if (empty && emptyBefore) return;
    emptyBefore = empty;
    if (wait(std::min(giveUp, Clock::now() + std::chrono::milliseconds(50)), false) == Wake::End) {
      return;
    }
  }
}

}  // namespace lotrix::sim
