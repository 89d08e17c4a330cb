// How soon the stop guard's "S" is on the line: the monitor's main container
// (offscreen) with --stop-above 260 reads a pseudo-terminal that this
// program feeds as the controller does, a byte a millisecond (960 bytes a
// second) and a record at each quarter-second slot. Each iteration is one
// run: a record below the limit, two at it, then the next record, which
// frames the second; then three records without "O=" end the run.
//
// The time (manual) is from the last byte of the second record at the limit
// to the "S" read back; "after_framing_ms" is the part from the first byte of
// the next record on, whose "WK" frames it (the read returns once the line
// has been quiet for 15 ms after that record).

#include <benchmark/benchmark.h>

#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/main_form.h"
#include "core/delivery.h"
#include "support/pty_pair.h"

namespace {

using namespace lotrix;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kSlot = 250ms;

std::string running(int t) { return "WK=35VP=1.2RL=150hG=0SrSR=1WP=3WT=" + std::to_string(t) + "GSO=1SN=40"; }
std::string idle() { return "WK=0VP=1.2RL=40hG=0SrSR=0WP=3WT=25GSSN=0"; }

class Line {
 public:
  Line() {
    ::setenv("LOTRIX_COM1", pty_.slavePath().c_str(), 1);
    Delivery::reset();
    MonitorOptions options;
    options.stopAbove = 260;
    form_ = std::make_unique<MainContainer>(options);
    Delivery::startUp();
    form_->controlPanel.inner().connectionPanel.inner().connectButton().widget()->click();
    while (!form_->serialPort.isOpen()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  ~Line() {
    form_.reset();
    Delivery::reset();
  }

  // Sends `record` at the line rate from its slot on; returns when its
  // last byte went out. Keeps the GUI thread going and watches for "S".
  Clock::time_point send(const std::string& record, Clock::time_point slot) {
    watchUntil(slot);
    Clock::time_point at = slot;
    for (const char byte : record) {
      watchUntil(at);
      pty_.send(std::string_view(&byte, 1));
      at += 1ms;
    }
    return at;
  }

  // Waits until `until`, noting when an "S" arrives.
  void watchUntil(Clock::time_point until) {
    do {
      QApplication::processEvents();
      pollfd p{pty_.master(), POLLIN, 0};
      if (::poll(&p, 1, 1) > 0 && (p.revents & POLLIN)) {
        char byte = 0;
        if (::read(pty_.master(), &byte, 1) == 1 && byte == 'S') {
          ++stops;
          stopAt = Clock::now();
        }
      }
    } while (Clock::now() < until);
  }

  int stops = 0;
  Clock::time_point stopAt;

 private:
  testing::PtyPair pty_;
  std::unique_ptr<MainContainer> form_;
};

void BM_GuardStopOnTheLine(benchmark::State& state) {
  Line line;
  double afterFraming = 0.0;
  Clock::time_point slot = Clock::now() + kSlot;
  for (auto _ : state) {
    line.send(running(200), slot);
    line.send(running(265), slot += kSlot);
    const Clock::time_point limitEnd = line.send(running(270), slot += kSlot);
    const int before = line.stops;
    const Clock::time_point framing = slot += kSlot;
    line.send(running(270), framing);
    for (int i = 0; i < 3; ++i) line.send(idle(), slot += kSlot);
    line.watchUntil(slot += kSlot);
    if (line.stops != before + 1) {
      state.SkipWithError("not exactly one stop in the run");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(line.stopAt - limitEnd).count());
    afterFraming += std::chrono::duration<double, std::milli>(line.stopAt - framing).count();
  }
  state.counters["after_framing_ms"] = benchmark::Counter(afterFraming, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GuardStopOnTheLine)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
