// The acquisition network as the main window's container builds it, over a
// real pseudo-terminal, with a sink in place of the frame assembler.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "core/cp1251.h"
#include "core/do_data.h"
#include "core/hub.h"
#include "link/com.h"
#include "link/link_probes.h"
#include "link/mm_timer.h"
#include "link/processing_chain.h"
#include "link/thread.h"
#include "support/child_process.h"
#include "support/delivery_on.h"
#include "support/needs_program.h"
#include "support/pty_pair.h"

namespace lotrix {
namespace {

using namespace lotrix::testing;  // the test support and its Clock

// In place of the frame assembler: input 0 takes a chunk, input 1 resets;
// after each chunk it fires its processed event, as the assembler's output
// 1 does. Notes chunks that overlap (the chain must run one at a time).
class ChunkSink : NonCopyable {
 public:
  Input doChunk = input<&ChunkSink::chunk>(this);
  Input doReset = input<&ChunkSink::reset>(this);
  Event onProcessed;

  std::size_t chunks() const {
    std::lock_guard lock(mutex_);
    return chunks_;
  }
  std::size_t dataChunks() const {
    std::lock_guard lock(mutex_);
    return dataChunks_;
  }
  std::string text() const {
    std::lock_guard lock(mutex_);
    return text_;
  }
  int resets() const { return resets_; }
  // How long the chain takes over a chunk with data.
  void setProcessingTime(std::chrono::microseconds t) { processing_ = t; }
  bool overlapped() const { return overlapped_; }

 private:
  void chunk(TData& data) {
    if (++inside_ > 1) overlapped_ = true;
    {
      std::lock_guard lock(mutex_);
      ++chunks_;
      const std::string bytes = data.toStr();
      if (!bytes.empty()) ++dataChunks_;
      if (text_.size() < 100000) text_ += bytes;
    }
    if (!data.toStr().empty()) std::this_thread::sleep_for(processing_);
    onProcessed.fire();
    --inside_;
  }
  void reset(TData&) {
    if (inside_ != 0) overlapped_ = true;
    ++resets_;
  }

  mutable std::mutex mutex_;
  std::size_t chunks_ = 0;
  std::size_t dataChunks_ = 0;
  std::string text_;
  std::atomic<int> inside_{0};
  std::atomic<int> resets_{0};
  std::atomic<bool> overlapped_{false};
  std::chrono::microseconds processing_{0};
};

// The elements in the main container's creation order, the chain lock
// first so that it goes last, and its links.
class Acquisition : NonCopyable {
 public:
  Acquisition(platform::SerialDevice::PortTableSource table, PortField& field) : com(std::move(table)) {
    connect(com.onRead, sink.doChunk);
    connect(worker.onExecute, workerHub.doEvent);
    connect(workerHub.out(0), com.doOpen);
    connect(workerHub.out(1), sink.doReset);
    connect(workerHub.out(2), readRequest.doData);
    connect(readRequest.onEventData, com.doRead);
    connect(sink.onProcessed, timer.doStart);
    connect(timer.onTimer, readRequest.doData);
    connect(timer.onStop, com.doClose);
    connect(connectHub.out(0), com.doAllowOpen);
    connect(connectHub.out(1), worker.doStart);
    connect(disconnectHub.out(0), com.doClose);
    connect(disconnectHub.out(1), worker.doStop);
    connect(com.dataPort, field.getText);
  }
  ~Acquisition() { teardown(); }

  // What the container's destructor body does before its members go; it
  // does not depend on the delivery switch.
  void teardown() {
    com.close();
    timer.kill();
    worker.stopAndJoin();
  }

  // The connection panel's connect and disconnect outputs.
  void pressConnect() { call(connectHub.doEvent, TData("Отключить"_cp)); }
  void pressDisconnect() { call(disconnectHub.doEvent, TData("Подключить"_cp)); }

  ProcessingChain chain;
  THICOM com;
  THIHub workerHub{3};
  THIDoData readRequest{TData(100)};
  THIThread worker{&chain};
  ChunkSink sink;
  THIMMTimer timer{&chain, 0, IdleTicks::restUntilStart};  // as the window has it
  THIHub connectHub{2};
  THIHub disconnectHub{2};
};

// Writes a record to the pty master every few milliseconds while it lives;
// bytes the line cannot take are dropped.
class Feeder {
 public:
  explicit Feeder(PtyPair& pty) : master_(pty.master()) {
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    thread_ = std::thread([this] {
      for (int n = 0; !stop_; ++n) {
        const std::string record = "WK=T1=" + std::to_string(200 + n % 50) + " P1=12 ";
        [[maybe_unused]] ssize_t put = ::write(master_, record.data(), record.size());
        std::this_thread::sleep_for(5ms);
      }
    });
  }
  ~Feeder() {
    stop_ = true;
    thread_.join();
  }

 private:
  int master_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class AcquisitionTest : public testing::DeliveryOn {
 protected:
  AcquisitionTest() { field.set("3"); }
  platform::SerialDevice::PortTableSource table() {
    return testing::portTable({"LOTRIX_COM3=" + pty.slavePath()});
  }

  PtyPair pty;
  PortField field;
};

TEST_F(AcquisitionTest, ConnectMakesChunksFlowDisconnectStopsThemAndConnectAgainResumes) {
  Feeder feeder(pty);
  Acquisition net(table(), field);

  net.pressConnect();
  // The worker reads once; every further chunk comes from a timer tick.
  ASSERT_TRUE(waitFor([&] { return net.sink.dataChunks() >= 5; }));
  EXPECT_TRUE(net.com.isOpen());
  EXPECT_TRUE(net.timer.running());
  EXPECT_NE(net.sink.text().find("WK=T1="), std::string::npos);
  EXPECT_EQ(net.sink.resets(), 1);

  net.pressDisconnect();
  EXPECT_FALSE(net.com.isOpen());
  EXPECT_FALSE(net.worker.running());
  std::this_thread::sleep_for(50ms);  // a tick that had its bytes already may still hand them on
  const std::size_t afterDisconnect = net.sink.chunks();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(net.sink.chunks(), afterDisconnect);
  EXPECT_TRUE(net.timer.running());  // ticks go on, reading nothing

  net.pressConnect();
  EXPECT_TRUE(waitFor([&] { return net.sink.dataChunks() >= afterDisconnect + 5; }));
  EXPECT_TRUE(net.com.isOpen());
  EXPECT_EQ(net.sink.resets(), 2);
  EXPECT_FALSE(net.sink.overlapped());
}

TEST_F(AcquisitionTest, AfterRapidPressesThePortIsOpenExactlyWhenThePanelIsConnected) {
  Feeder feeder(pty);
  Acquisition net(table(), field);
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> pause(-12, 12);  // half of the presses come at once
  net.sink.setProcessingTime(2ms);  // so that presses land inside a pass's processing too

  bool connected = false;
  auto press = [&] {
    connected = !connected;
    if (connected) {
      net.pressConnect();
    } else {
      net.pressDisconnect();
      EXPECT_FALSE(net.com.isOpen());  // a disconnect always wins
    }
    if (const int ms = pause(random); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
  auto settledState = [&] {
    EXPECT_TRUE(waitFor([&] { return !net.worker.running(); }));
    return net.com.isOpen();
  };

  // Rounds of random length, about 200 presses in all; after each the last
  // pass is left to end and the port must agree with the panel.
  std::uniform_int_distribution<int> length(1, 19);
  for (int presses = 0, round = 0; presses < 200; ++round) {
    for (int n = length(random); n > 0; --n, ++presses) press();
    EXPECT_EQ(settledState(), connected) << "round " << round << ", " << presses << " presses";
  }
  EXPECT_FALSE(net.sink.overlapped());
}

TEST_F(AcquisitionTest, TeardownEndsPromptlyWhileAReadIsBlocked) {
  enum class Blocked { WorkersFirstRead, TimerTick, TimerTickDeliveryOff };
  for (Blocked blocked : {Blocked::WorkersFirstRead, Blocked::TimerTick, Blocked::TimerTickDeliveryOff}) {
    SCOPED_TRACE(static_cast<int>(blocked));
    PtyPair quiet;
    auto net = std::make_unique<Acquisition>(testing::portTable({"LOTRIX_COM3=" + quiet.slavePath()}), field);
    net->pressConnect();
    if (blocked != Blocked::WorkersFirstRead) {
      ASSERT_TRUE(waitFor([&] { return net->com.isOpen(); }));
      quiet.send("WK=T1=1 ");  // the worker's read delivers it and starts the timer
      ASSERT_TRUE(waitFor([&] { return net->sink.dataChunks() == 1 && net->timer.running(); }));
    }
    std::this_thread::sleep_for(100ms);  // a read of 100 bytes with no data takes 1515 ms
    if (blocked == Blocked::TimerTickDeliveryOff) Delivery::reset();

    const auto start = Clock::now();
    net->teardown();
    EXPECT_FALSE(net->com.isOpen());
    EXPECT_FALSE(net->timer.running());
    EXPECT_FALSE(net->worker.running());
    net.reset();
    EXPECT_LT(since(start), 1000ms);
  }
}

// The controller simulator as the feeder, when it has been built.
TEST_F(AcquisitionTest, RecordsOfTheSimulatorArrive) {
  const std::filesystem::path sim = LOTRIX_SIM_PATH;
  LOTRIX_NEEDS(std::filesystem::exists(sim), "the simulator, " << sim);

  ChildProcess child({sim, "--fast"}, {}, {.stdoutPipe = true});
  std::string path;
  for (char c; ::read(child.stdoutFd(), &c, 1) == 1 && c != '\n';) path += c;
  ASSERT_FALSE(path.empty()) << "the simulator printed no device path";

  {
    Acquisition net(testing::portTable({"LOTRIX_COM3=" + path}), field);
    net.pressConnect();
    EXPECT_TRUE(waitFor([&] { return net.sink.dataChunks() >= 5; }));
    EXPECT_NE(net.sink.text().find("WK="), std::string::npos);
    net.pressDisconnect();
  }
  child.signal(SIGTERM);
  child.waitForExit(5000ms);
}

}  // namespace
}  // namespace lotrix
