// The real lotrix-decode binary on capture files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "protocol/stream_samples.h"
#include "support/needs_program.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

using lotrix::testing::readAll;
using lotrix::testing::ToolRun;

class DecodeTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("lotrix-decode-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path capture(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Runs the tool with `args` (already quoted where needed) through the shell,
  // its standard output to `outTo` when given.
  ToolRun decode(const std::string& args, const std::string& outTo = {}) {
    return lotrix::testing::runTool(LOTRIX_DECODE_PATH, args, dir_, outTo);
  }

  fs::path dir_;
};

// Two records, junk in front, blanks, control bytes, a backslash and
// Windows-1251 letters; the last record is left open.
const std::string kCapture =
    "SN=4junkWK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40"
    "WK= 7VP=\xC2\x31RL=9hG=0SrSN=a\\b\x1b\tc"
    "WK=1O=1SN=2WK=5";

TEST_F(DecodeTool, WritesOneLinePerRecord) {
  const ToolRun run = decode("'" + capture("run.log", kCapture).string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40END\n"
            "WK=7VP=\xD0\x92" "1RL=9hG=0SrSN=a\\\\b\\x1b\\tcEND\n"
            "WK=1O=1SN=2END\n");
}

TEST_F(DecodeTool, WritesCsvRowsOfTheDecodedFields) {
  const ToolRun run = decode("--csv '" + capture("run.log", kCapture).string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "thermocouple,lower_heater,profile,mode,upper_power,lower_power,firmware,process\n"
            "210,150,3,2,35,40,1.2,on\n"
            ",9,,,7,a\\\\b\\x1b\\tc,\xD0\x92" "1,off\n"
            ",,,,,2,,on\n");  // no VP after WK=: no upper power
}

TEST_F(DecodeTool, OutputDoesNotDependOnTheChunking) {
  const std::string stream = lotrix::testing::mixedStream(400, 3);
  const std::string file = "'" + capture("long.log", stream).string() + "'";
  for (const char* form : {"", "--csv "}) {
    const ToolRun base = decode(form + file);
    ASSERT_EQ(base.status, 0);
    EXPECT_EQ(std::count(base.out.begin(), base.out.end(), '\n'), *form ? 401 : 400);
    for (const char* chunking : {"--chunk 1 ", "--chunk 100000 ", "--random-chunks 1 ",
                                 "--random-chunks 77 "}) {
      const ToolRun other = decode(form + std::string(chunking) + file);
      EXPECT_EQ(other.status, 0);
      EXPECT_TRUE(other.out == base.out) << form << chunking;
    }
  }
}

// Chunks larger than the read buffer reach the assembler in pieces; the
// records are those of serial-sized chunks.
TEST_F(DecodeTool, ChunksBeyondTheReadBufferGiveTheSameOutput) {
  const std::string stream = lotrix::testing::mixedStream(8000, 5);
  ASSERT_GT(stream.size(), 3 * 64 * 1024u);
  const std::string file = "'" + capture("big.log", stream).string() + "'";
  const ToolRun base = decode("--chunk 100 " + file);
  ASSERT_EQ(base.status, 0);
  for (const char* chunk : {"65535", "65536", "65537", "200000", "1000000000"}) {
    const ToolRun other = decode(std::string("--chunk ") + chunk + " " + file);
    EXPECT_EQ(other.status, 0) << chunk;
    EXPECT_TRUE(other.out == base.out) << chunk;
  }
  const ToolRun piped = decode("--chunk 1000000000 < " + file);
  EXPECT_TRUE(piped.out == base.out);
}

// Every record lost to a full device is a failure, also when it shows only at
// the final flush (a small output) or for the help text.
TEST_F(DecodeTool, OutputThatCannotBeWrittenIsOneLineOnStderrAndExitOne) {
  const std::string small = "'" + capture("run.log", kCapture).string() + "'";
  const std::string big = "'" + capture("big.log", lotrix::testing::mixedStream(4000, 2)).string() + "'";
  for (const std::string& args : {small, big, "--csv " + small, std::string("--help")}) {
    const ToolRun run = decode(args, "/dev/full");
    EXPECT_EQ(run.status, 1) << args;
    EXPECT_EQ(run.err, "lotrix-decode: cannot write the output: No space left on device\n") << args;
  }
}

TEST_F(DecodeTool, ReadsStandardInput) {
  const ToolRun run = decode("< '" + capture("run.log", "WK=1WK=2WK").string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "WK=1END\nWK=2END\n");
  const ToolRun dash = decode("--chunk 1 - < '" + capture("run.log", "WK=1WK").string() + "'");
  EXPECT_EQ(dash.out, "WK=1END\n");
}

TEST_F(DecodeTool, AFileThatCannotBeReadIsOneLineOnStderrAndExitOne) {
  for (const fs::path& path : {dir_ / "missing.log", dir_}) {  // absent; a directory
    const ToolRun run = decode("'" + path.string() + "'");
    EXPECT_EQ(run.status, 1) << path;
    EXPECT_EQ(run.out, "") << path;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(path.string()), std::string::npos) << run.err;
  }
}

TEST_F(DecodeTool, AWrongCommandLineShowsTheUsageAndExitsTwo) {
  for (const char* args : {"--chunk 0", "--bogus", "a b", "--chunk 3 --random-chunks 1"}) {
    const ToolRun run = decode(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.out, "") << args;
    EXPECT_NE(run.err.find("usage: lotrix-decode"), std::string::npos) << args;
  }
  const ToolRun help = decode("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: lotrix-decode"), std::string::npos);
}

// The decoding network as a graph: the frame assembler a cluster inside the
// stream decoder, every link an edge that Graphviz reads.
TEST_F(DecodeTool, PrintsTheDecodingNetworkAsAGraphThatDotReads) {
  const fs::path graph = dir_ / "network.dot";
  const ToolRun run = decode("--print-network", graph.string());
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string dot = readAll(graph);
  EXPECT_TRUE(dot.starts_with("digraph network {")) << dot;
  for (const char* part : {"label=\"StreamDecoder\"", "label=\"TClassMultiElementEx_2509340\\n",
                           "in(0) -> doFormat\\nframe_assembler.cpp:"}) {
    EXPECT_NE(dot.find(part), std::string::npos) << part << "\n" << dot;
  }
  LOTRIX_NEEDS(std::system("command -v dot >/dev/null") == 0, "dot (graphviz)");
  const std::string parse = "dot -Tsvg '" + graph.string() + "' >/dev/null";
  EXPECT_EQ(std::system(parse.c_str()), 0);
}

#ifdef LOTRIX_SIM_PATH
// A simulator capture: every record but the last (which no closing marker
// follows) decodes with all its fields.
TEST_F(DecodeTool, DecodesEveryRecordOfASimulatorCapture) {
  const fs::path log = capture("sim.log", "");
  const std::string command = std::string("'") + LOTRIX_SIM_PATH +
                              "' --fast --count 40 --seed 5 --device '" + log.string() +
                              "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string stream = readAll(log);
  std::size_t starts = 0;
  for (std::size_t at = stream.find("WK="); at != std::string::npos; at = stream.find("WK=", at + 1)) {
    ++starts;
  }
  ASSERT_EQ(starts, 40u);

  const ToolRun lines = decode("'" + log.string() + "'");
  EXPECT_EQ(lines.status, 0);
  EXPECT_EQ(std::count(lines.out.begin(), lines.out.end(), '\n'), 39);
  EXPECT_EQ(decode("--random-chunks 3 '" + log.string() + "'").out, lines.out);

  const ToolRun csv = decode("--csv '" + log.string() + "'");
  EXPECT_EQ(csv.status, 0);
  std::istringstream rows(csv.out);
  std::string row;
  std::getline(rows, row);  // header
  int count = 0;
  while (std::getline(rows, row)) {
    ++count;
    EXPECT_TRUE(row.front() != ',' && row.find(",,") == std::string::npos) << "a field is missing: " << row;
    EXPECT_TRUE(row.ends_with(",on") || row.ends_with(",off")) << row;
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), 7) << row;
  }
  EXPECT_EQ(count, 39);
}
#endif

// The manual page's examples run as written, with the built tools first on
// the PATH, in a folder of their own; the capture they make decodes.
TEST_F(DecodeTool, TheManualPagesExamplesRunAsWritten) {
#ifndef LOTRIX_SIM_PATH
  GTEST_SKIP() << "needs lotrix-sim";
#else
  const std::string roff = readAll(LOTRIX_DECODE_MAN_PAGE);
  const auto examples = roff.find(".SH EXAMPLES");
  ASSERT_NE(examples, std::string::npos);
  const auto from = roff.find(".nf\n", examples), to = roff.find(".fi\n", examples);
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
  std::string lines = roff.substr(from + 4, to - from - 4);
  for (auto at = lines.find("\\-"); at != std::string::npos; at = lines.find("\\-", at)) lines.erase(at, 1);
  std::ofstream(dir_ / "examples.sh") << "set -e\n" << lines;
  const std::string path = fs::path(LOTRIX_DECODE_PATH).parent_path().string() + ":" +
                           fs::path(LOTRIX_SIM_PATH).parent_path().string();
  const std::string command = "cd '" + dir_.string() + "' && PATH='" + path + "':\"$PATH\" sh examples.sh >out 2>err";
  const int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << lines << readAll(dir_ / "err");
  // The simulator's first line names its device; then the CSV: the
  // header and a row for each record but the last, which no next record
  // closes.
  const std::string out = readAll(dir_ / "out");
  const auto header = out.find("\nthermocouple,");
  ASSERT_NE(header, std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin() + static_cast<std::ptrdiff_t>(header) + 1, out.end(), '\n'), 100) << out;
#endif
}

}  // namespace
