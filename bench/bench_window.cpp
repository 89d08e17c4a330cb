// The main window's work per chunk of the stream, offscreen: a worker thread
// hands a 100-byte chunk (what a read at the line rate brings, about two
// records) to the frame assembler in one batch, as the serial port's read
// does; the GUI thread runs the batch and paints what it changed: the
// readouts, STOP and the lamp, the graph. The time is the GUI thread's CPU
// per chunk. The argument is the pause between chunks, in milliseconds. The graph fills as in the first minute of a run: every 400
// chunks the window is built afresh (outside the timing).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/main_form.h"
#include "controller_stream.h"
#include "core/delivery.h"
#include "core/hand_over_batch.h"
#include "ui/gui_thread.h"

namespace {

using namespace lotrix;

constexpr std::size_t kChunk = 100;
constexpr int kChunksPerWindow = 400;

// The thread that stands in for the acquisition timer's: delivers one chunk
// at a time, in a batch, and says when it is done.
class Reader {
 public:
  explicit Reader(Input target) : target_(target), thread_([this] { run(); }) {}
  ~Reader() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  void deliver(std::string chunk) {
    std::unique_lock lock(mutex_);
    chunk_ = std::move(chunk);
    pending_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !pending_; });
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    while (true) {
      changed_.wait(lock, [this] { return pending_ || stop_; });
      if (stop_) return;
      {
        const HandOverBatch batch;
        call(target_, TData(std::move(chunk_)));
      }
      pending_ = false;
      changed_.notify_all();
    }
  }

  Input target_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string chunk_;
  bool pending_ = false;
  bool stop_ = false;
  std::thread thread_;
};

// The monitor's window, shown, with the connection gate open so that STOP and
// the lamp follow the records. The connection panel stays Disconnected, so
// its once-a-second look for the adapter runs too.
struct Window {
  std::unique_ptr<MainContainer> form;
  std::unique_ptr<Reader> reader;
  std::string stream = bench::controllerStream(kChunk * (kChunksPerWindow + 1));
  std::size_t offset = 0;

  Window() {
    Delivery::reset();
    form = std::make_unique<MainContainer>();
    Delivery::startUp();
    call(form->controlPanel.inner().processGate.doOpen);
    QApplication::processEvents();
    reader = std::make_unique<Reader>(form->frameAssembler.in(FrameAssembler::kChunkIn));
  }
  ~Window() {
    reader.reset();
    form.reset();
  }

  bool spent() const { return offset + kChunk > stream.size(); }

  void chunk() {
    reader->deliver(stream.substr(offset, kChunk));
    offset += kChunk;
    do {
      QApplication::processEvents();
    } while (pendingGuiCalls() > 0);
    QApplication::processEvents();  // the paint the batch asked for
  }
};

void BM_ChunkOnScreen(benchmark::State& state) {
  auto window = std::make_unique<Window>();
  for (auto _ : state) {
    if (window->spent()) {
      state.PauseTiming();
      window.reset();
      window = std::make_unique<Window>();
      state.ResumeTiming();
    }
    window->chunk();
    if (state.range(0) > 0) std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
  }
}
// Chunks back to back, and 100 ms apart as at the line rate: between chunks
// the caches go cold, as they do in the running program, and each chunk
// costs several times more.
BENCHMARK(BM_ChunkOnScreen)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChunkOnScreen)->Arg(100)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
