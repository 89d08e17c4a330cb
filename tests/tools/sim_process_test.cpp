// The real lotrix-sim binary on real pseudo-terminals.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "receiver_fields.h"
#include "sim_process.h"

namespace lotrix::sim::testing {
namespace {

constexpr milliseconds kStartTimeout{10000};
constexpr milliseconds kExitTimeout{10000};

std::size_t count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Complete records (followed by a marker) that carry every field.
std::vector<std::string> completeRecords(const std::string& stream) {
  std::vector<std::string> complete;
  for (const std::string& r : splitRecords(stream, false)) {
    if (receiverFields(r).size() >= 8) complete.push_back(r);
  }
  return complete;
}

bool hasProcessField(const std::string& record) { return receiverFields(record).count("O=") > 0; }

void expectWellFormed(const std::string& record) {
  const auto fields = receiverFields(record);
  for (const char* key : {"WK=", "VP=", "RL=", "hG=", "SR=", "WP=", "WT=", "SN="}) {
    ASSERT_EQ(fields.count(key), 1u) << key << " missing in " << record;
    EXPECT_TRUE(isNumber(fields.at(key))) << key << " in " << record;
  }
}

TEST(SimProcess, FastCountStreamsEveryRecordAndExitsZero) {
  SimProcess sim({"--fast", "--count", "50"});
  const std::string slave = sim.readLine(kStartTimeout);
  ASSERT_TRUE(slave.starts_with("/dev/")) << slave << sim.stderrText();
  LineReader reader(slave);
  ASSERT_TRUE(reader.isOpen());

  // Start reading only after a pause: the simulator must wait for the last
  // records to be taken, since closing its side would discard them.
  std::this_thread::sleep_for(milliseconds(500));
  const std::string stream = reader.readFor(milliseconds(15000));
  EXPECT_TRUE(reader.closedByPeer());
  EXPECT_EQ(sim.waitExit(kExitTimeout), 0);
  EXPECT_TRUE(stream.starts_with("WK=")) << stream.substr(0, 80);
  EXPECT_EQ(stream.find(' '), std::string::npos);

  const auto records = splitRecords(stream, true);
  ASSERT_EQ(records.size(), 50u);
  for (const std::string& r : records) {
    expectWellFormed(r);
    EXPECT_TRUE(hasProcessField(r)) << r;  // the first run starts at once
  }
  EXPECT_TRUE(sim.stderrText().empty()) << sim.stderrText();
}

TEST(SimProcess, StopCommandEndsTheProcess) {
  SimProcess sim({"--rate", "10"});
  const std::string slave = sim.readLine(kStartTimeout);
  LineReader reader(slave);
  ASSERT_TRUE(reader.isOpen()) << slave;

  const std::string before = reader.readUntil(
      [](const std::string& s) { return completeRecords(s).size() >= 3; }, milliseconds(10000));
  const auto running = completeRecords(before);
  ASSERT_GE(running.size(), 3u) << before;
  for (const auto& r : running) EXPECT_TRUE(hasProcessField(r)) << r;

  reader.write("S");
  EXPECT_TRUE(sim.waitForStderr("lotrix-sim: stop command received\n", milliseconds(10000)))
      << sim.stderrText();
  // The record on the line when the command came may still carry O=; from the
  // first one without it on, none does (the next run is 10 s or more away).
  const std::string after = reader.readUntil(
      [](const std::string& s) {
        const auto records = completeRecords(s);
        return std::count_if(records.begin(), records.end(),
                             [](const auto& r) { return !hasProcessField(r); }) >= 4;
      },
      milliseconds(10000));
  const auto records = completeRecords(after);
  const auto firstStopped = std::find_if(records.begin(), records.end(),
                                         [](const auto& r) { return !hasProcessField(r); });
  ASSERT_NE(firstStopped, records.end()) << after;
  EXPECT_LE(firstStopped - records.begin(), 2);
  ASSERT_GE(records.end() - firstStopped, 4);
  for (auto it = firstStopped; it != records.end(); ++it) {
    const auto fields = receiverFields(*it);
    EXPECT_EQ(fields.count("O="), 0u) << *it;
    EXPECT_EQ(fields.at("WK="), "0") << *it;
    EXPECT_EQ(fields.at("SN="), "0") << *it;
    EXPECT_EQ(fields.at("SR="), "0") << *it;
  }

  sim.signal(SIGTERM);
  EXPECT_EQ(sim.waitExit(kExitTimeout), 0);
}

TEST(SimProcess, SigtermEndsCleanlyAndRemovesTheLink) {
  char dir[] = "/tmp/lotrix-sim-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string link = std::string(dir) + "/COM1";
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    SimProcess sim({"--link", link, "--rate", "20"});
    const std::string slave = sim.readLine(kStartTimeout);
    ASSERT_FALSE(slave.empty()) << sim.stderrText();
    EXPECT_EQ(std::filesystem::read_symlink(link), slave);
    {
      LineReader reader(link);  // through the link, as a port table entry would
      ASSERT_TRUE(reader.isOpen());
      const std::string stream = reader.readUntil(
          [](const std::string& s) { return !completeRecords(s).empty(); }, milliseconds(10000));
      EXPECT_FALSE(completeRecords(stream).empty()) << stream;
    }
    sim.signal(sig);
    EXPECT_EQ(sim.waitExit(kExitTimeout), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  }
  std::filesystem::remove_all(dir);
}

TEST(SimProcess, ALinkPathThatExistsIsAUsageErrorAndStaysAsItWas) {
  char dir[] = "/tmp/lotrix-sim-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::filesystem::path base(dir);
  std::filesystem::create_symlink("/nonexistent", base / "dangling");  // as a killed run leaves it
  std::filesystem::create_symlink("/dev/null", base / "other");
  { std::ofstream(base / "file") << "keep"; }
  std::filesystem::create_directory(base / "folder");
  for (const char* name : {"dangling", "other", "file", "folder"}) {
    SimProcess sim({"--link", (base / name).string()});
    EXPECT_EQ(sim.waitExit(kExitTimeout), 2) << name;
    EXPECT_NE(sim.stderrText().find("exists"), std::string::npos) << sim.stderrText();
  }
  EXPECT_EQ(std::filesystem::read_symlink(base / "dangling"), "/nonexistent");
  EXPECT_EQ(std::filesystem::read_symlink(base / "other"), "/dev/null");
  EXPECT_TRUE(std::filesystem::is_regular_file(base / "file"));
  EXPECT_TRUE(std::filesystem::is_directory(base / "folder"));

  // A link put in place of ours while it ran is not ours to remove.
  SimProcess sim({"--link", (base / "COM1").string()});
  ASSERT_FALSE(sim.readLine(kStartTimeout).empty()) << sim.stderrText();
  std::filesystem::remove(base / "COM1");
  std::filesystem::create_symlink("/dev/null", base / "COM1");
  sim.signal(SIGTERM);
  EXPECT_EQ(sim.waitExit(kExitTimeout), 0);
  EXPECT_EQ(std::filesystem::read_symlink(base / "COM1"), "/dev/null");
  std::filesystem::remove_all(dir);
}

TEST(SimProcess, BadOptionsExitTwoWithAMessage) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"}, {"--rate", "0"}, {"--count"}, {"--link", "/tmp/x", "--device", "/dev/null"}};
  for (const auto& args : cases) {
    SimProcess sim(args);
    EXPECT_TRUE(sim.readStdoutToEnd(kExitTimeout).empty());
    EXPECT_EQ(sim.waitExit(kExitTimeout), 2) << args[0];
    EXPECT_TRUE(sim.stderrText().starts_with("lotrix-sim: ")) << sim.stderrText();
  }
  SimProcess help({"--help"});
  EXPECT_NE(help.readStdoutToEnd(kExitTimeout).find("Usage: lotrix-sim"), std::string::npos);
  EXPECT_EQ(help.waitExit(kExitTimeout), 0);
}

TEST(SimProcess, MissingDeviceExitsOne) {
  SimProcess sim({"--device", "/nonexistent/ttyUSB9"});
  EXPECT_TRUE(sim.readStdoutToEnd(kExitTimeout).empty());
  EXPECT_EQ(sim.waitExit(kExitTimeout), 1);
  EXPECT_NE(sim.stderrText().find("/nonexistent/ttyUSB9"), std::string::npos) << sim.stderrText();
}

// Records the device refuses, or a path line nobody gets, are a failure: one
// line on stderr and status 1, paced or fast.
TEST(SimProcess, OutputThatCannotBeWrittenExitsOne) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--device", "/dev/full", "--count", "3"},
           {"--device", "/dev/full", "--count", "3", "--fast"}}) {
    SimProcess sim(args);
    EXPECT_EQ(sim.readLine(kStartTimeout), "/dev/full");
    EXPECT_EQ(sim.waitExit(kExitTimeout), 1) << args.back();
    EXPECT_EQ(sim.stderrText(), "lotrix-sim: cannot write to /dev/full: No space left on device\n");
  }
  for (const char* args : {"--count 1 --fast", "--help"}) {
    const std::string command = std::string("'") + LOTRIX_SIM_PATH + "' " + args +
                                " >/dev/full 2>/dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << args << ": " << raw;
  }
}

TEST(SimProcess, DeviceModeWritesToTheDeviceAndHearsTheStop) {
  // A pseudo-terminal of our own stands in for the adapter: the simulator gets
  // its slave as the device, the test reads the master.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string device = ptsname(master);
  LineReader line(master);

  SimProcess sim({"--device", device, "--rate", "10"});
  EXPECT_EQ(sim.readLine(kStartTimeout), device);
  const std::string stream = line.readUntil(
      [](const std::string& s) { return completeRecords(s).size() >= 2; }, milliseconds(10000));
  const auto records = completeRecords(stream);
  ASSERT_GE(records.size(), 2u) << stream;
  for (const auto& r : records) expectWellFormed(r);

  line.write("S");
  EXPECT_TRUE(sim.waitForStderr("stop command received", milliseconds(10000)));
  sim.signal(SIGTERM);
  EXPECT_EQ(sim.waitExit(kExitTimeout), 0);
}

// Nobody has the slave open for a while: the simulator keeps running, drops
// the backlog, and a reader that opens the slave later gets fresh records, not
// seconds of old ones. The same after a reader has come and gone.
TEST(SimProcess, LateReaderGetsFreshRecords) {
  SimProcess sim({"--rate", "10"});
  const std::string slave = sim.readLine(kStartTimeout);
  ASSERT_FALSE(slave.empty());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // 4 s at 10 records of about 46 bytes a second would pile up ~1800 bytes.
    EXPECT_FALSE(sim.waitExit(milliseconds(4000)));
    LineReader reader(slave);
    ASSERT_TRUE(reader.isOpen());
    const std::string backlog = reader.readAvailable();
    EXPECT_LT(backlog.size(), 1000u);
    const std::string fresh = reader.readUntil(
        [](const std::string& s) { return completeRecords(s).size() >= 3; }, milliseconds(10000));
    EXPECT_GE(completeRecords(fresh).size(), 3u) << fresh;
  }
  sim.signal(SIGTERM);
  EXPECT_EQ(sim.waitExit(kExitTimeout), 0);
}

// Fast mode with nobody reading fills the line: the simulator must neither
// block for good nor die, and still answers SIGTERM.
TEST(SimProcess, FastWithoutReaderKeepsRunning) {
  SimProcess sim({"--fast"});
  const std::string slave = sim.readLine(kStartTimeout);
  ASSERT_FALSE(slave.empty());
  EXPECT_FALSE(sim.waitExit(milliseconds(2000)));
  {
    LineReader reader(slave);
    const std::string stream = reader.readUntil(
        [](const std::string& s) { return completeRecords(s).size() >= 20; }, milliseconds(10000));
    EXPECT_GE(completeRecords(stream).size(), 20u);
  }
  EXPECT_FALSE(sim.waitExit(milliseconds(500)));
  sim.signal(SIGTERM);
  EXPECT_EQ(sim.waitExit(kExitTimeout), 0);
  EXPECT_TRUE(sim.stderrText().empty()) << sim.stderrText();
}

TEST(SimProcess, FaultyStreamStillSplitsOnTheStartMarker) {
  SimProcess sim({"--fast", "--count", "200", "--faults", "--seed", "7"});
  LineReader reader(sim.readLine(kStartTimeout));
  ASSERT_TRUE(reader.isOpen());
  const std::string stream = reader.readFor(milliseconds(15000));
  EXPECT_EQ(sim.waitExit(kExitTimeout), 0);

  EXPECT_EQ(count(stream, "WK="), 200u);
  EXPECT_NE(stream.find(' '), std::string::npos);  // the faults did happen
  std::string clean = stream;
  clean.erase(std::remove(clean.begin(), clean.end(), ' '), clean.end());
  const auto records = splitRecords(clean, true);
  ASSERT_EQ(records.size(), 200u);
  const auto whole = std::count_if(records.begin(), records.end(), [](const std::string& r) {
    return receiverFields(r).size() >= 8;
  });
  EXPECT_GE(whole, 180);
  EXPECT_LT(whole, 200);  // now and then a field is missing
}

}  // namespace
}  // namespace lotrix::sim::testing
