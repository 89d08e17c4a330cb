#pragma once
// The controller's send loop: one record every 1/rate seconds, its bytes about
// 1 ms apart as on a 9600-baud line, while it listens for the stop command.
// With --fast there is no pacing: records go out as fast as the line takes
// them and simulated time advances 1/rate s per record.

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "sim/fault_injector.h"
#include "sim/run_model.h"
#include "sim/serial_line.h"
#include "sim/sim_options.h"

namespace lotrix::sim {

class StreamLoop {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr auto kByteTime = std::chrono::milliseconds(1);
  // Pause between the write bursts of a faulty record: longer than a reader's
  // 15 ms inter-byte time-out, so its read really ends inside the marker.
  static constexpr auto kBurstGap = std::chrono::milliseconds(20);
  // Paced output: more unread bytes than this at the start of a record means
  // nobody is reading; they are discarded so a later reader starts fresh.
  static constexpr std::size_t kStaleLimit = 256;
  // Fast output: how long a full line may stay full before the rest of a burst
  // is dropped (and, on a pseudo-terminal, the unread backlog with it).
  static constexpr auto kRoomWait = std::chrono::milliseconds(250);
  // After the last record: how long to wait for a reader to take what is left.
  static constexpr auto kDrainWait = std::chrono::seconds(3);

  // `wakeFd` becomes readable when the program is asked to end.
  StreamLoop(const SimOptions& options, SerialLine& line, int wakeFd, std::ostream& log);

  // Streams until --count records have gone out or the program is asked to
  // end. Throws std::runtime_error when the line refuses a write.
  void run();

 private:
  enum class Wake { Deadline, Room, End };

  // Waits until `deadline` (or, with `forRoom`, until the line can take more),
  // taking received bytes and the end request meanwhile.
  Wake wait(Clock::time_point deadline, bool forRoom);
  void takeInput();
  bool sendPaced(const std::vector<std::string>& bursts);
  bool sendFast(const std::vector<std::string>& bursts);
  void drain();

  const SimOptions& options_;
  SerialLine& line_;
  int wakeFd_;
  std::ostream& log_;
  RunModel model_;
  FaultInjector injector_;
  bool listening_ = true;  // false after a hang-up, until the next record
};

}  // namespace lotrix::sim
