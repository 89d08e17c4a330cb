// lotrix-decode's parts: its command line, its chunk sizes and how it writes
// records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode/chunk_sizes.h"
#include "decode/decode_options.h"
#include "decode/record_text.h"

namespace lotrix::decode {
namespace {

TEST(DecodeText, EscapesControlBytesAndConvertsTheRestToUtf8) {
  struct Case {
    std::string cp1251;
    std::string written;
  };
  // The inputs are Windows-1251 bytes: \xC0 is U+0410, so it comes out as the UTF-8 pair D0 90,
  // and \x98, which has no character, becomes U+FFFD (EF BF BD). A backslash is doubled so that it
  // can't be mistaken for the start of an escape. The control-byte case gives its length, 4,
  // because a plain literal would end at its leading NUL.
  const Case cases[] = {
      {"WK=12VP=3END", "WK=12VP=3END"},
      {"a\\b", "a\\\\b"},
      {"\r\n\t", "\\r\\n\\t"},
      {std::string("\0\x01\x1f\x7f", 4), "\\x00\\x01\\x1f\\x7f"},
      {"\xC0\xFF \xB9", "\xD0\x90\xD1\x8F \xE2\x84\x96"},  // А я №
      {"\x98", "\xEF\xBF\xBD"},                             // the unassigned byte
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(escapeText(c.cp1251), c.written) << c.written;
}

// Only a comma, a quote or a line break brings on the quotes, and a quote inside is doubled; an
// empty field stays bare.
TEST(DecodeText, CsvFieldsAreQuotedByRfc4180) {
  EXPECT_EQ(csvField("210"), "210");
  EXPECT_EQ(csvField(""), "");
  EXPECT_EQ(csvField("1,2"), "\"1,2\"");
  EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(csvField("a\nb"), "\"a\nb\"");
  EXPECT_EQ(csvField("a\rb"), "\"a\rb\"");
}

TEST(DecodeText, CsvRowHoldsEachFieldsLastValueAndTheProcessState) {
  DecodedRecord record;
  // The second thermocouple value replaces the first. The carriage return is escaped to the two
  // characters \r before quoting is decided, so that cell needs no quotes.
  record.fields = {{Field::Thermocouple, "1"},    {Field::Thermocouple, "2"},
                   {Field::Mode, "x,\"y\""},      {Field::Firmware, "\r"},
                   {Field::ProcessOff, "0"},      {Field::ProcessOn, "1"}};
  record.process = ProcessState::On;
  EXPECT_EQ(csvRow(record), "2,,,\"x,\"\"y\"\"\",,,\\r,on\n");
  // With no fields left the last column still says "off": it comes from `process`, not from the
  // field list.
  record.fields.clear();
  record.process = ProcessState::Off;
  EXPECT_EQ(csvRow(record), ",,,,,,,off\n");
  record.process = ProcessState::Unchanged;
  EXPECT_EQ(csvRow(record), ",,,,,,,\n");
  EXPECT_EQ(csvRow(record, CsvLineEnd::CrLf), ",,,,,,,\r\n");
  EXPECT_TRUE(csvHeader(CsvLineEnd::CrLf).ends_with(",process\r\n"));
}

// The arguments start after the program name, so an empty list means all defaults.
ParsedOptions parse(std::vector<const char*> args) { return parseOptions(args); }

TEST(DecodeOptions, ReadsTheCommandLine) {
  const ParsedOptions none = parse({});
  ASSERT_TRUE(none.options);
  EXPECT_FALSE(none.options->csv);
  EXPECT_FALSE(none.options->randomChunks);
  EXPECT_EQ(none.options->chunk, 100u);
  EXPECT_EQ(none.options->file, "");

  const ParsedOptions all = parse({"--csv", "--chunk", "7", "run.log"});
  ASSERT_TRUE(all.options);
  EXPECT_TRUE(all.options->csv);
  EXPECT_EQ(all.options->chunk, 7u);
  EXPECT_EQ(all.options->file, "run.log");

  const ParsedOptions random = parse({"--random-chunks=42", "-"});
  ASSERT_TRUE(random.options);
  EXPECT_TRUE(random.options->randomChunks);
  EXPECT_EQ(random.options->seed, 42u);
  EXPECT_EQ(random.options->file, "") << "\"-\" is standard input";
}

TEST(DecodeOptions, RejectsWrongCommandLines) {
  // Both chunk options together are refused, as are a second file and a number too large for 64
  // bits.
  const std::vector<std::vector<const char*>> wrong = {
      {"--chunk"},          {"--chunk", "0"},          {"--chunk", "-5"},
      {"--chunk", "1x"},    {"--chunk", "99999999999999999999999"},
      {"--random-chunks"},  {"--chunk", "5", "--random-chunks", "1"},
      {"--csv=yes"},        {"--fast"},                {"a.log", "b.log"},
  };
  for (const auto& args : wrong) {
    const ParsedOptions parsed = parse(args);
    EXPECT_FALSE(parsed.options) << args[0];
    EXPECT_FALSE(parsed.error.empty()) << args[0];
  }
}

TEST(DecodeChunks, RandomSizesRunFromZeroToAHundredAndFollowTheSeed) {
  ChunkSizes a = ChunkSizes::random(9);
  ChunkSizes b = ChunkSizes::random(9);
  ChunkSizes other = ChunkSizes::random(10);
  // One slot for each size from 0 to 100; the ASSERT_LE below must stay ahead of the indexing.
  std::vector<bool> seen(101);
  bool differs = false;
  for (int i = 0; i < 10000; ++i) {
    const std::size_t n = a.next();
    ASSERT_LE(n, 100u);
    seen[n] = true;
    EXPECT_EQ(b.next(), n);
    // `|=` doesn't short-circuit, so `other` advances on each pass and stays in step with `a`.
    differs |= other.next() != n;
  }
  EXPECT_TRUE(seen[0] && seen[100]);
  EXPECT_TRUE(differs);
  ChunkSizes fixed = ChunkSizes::fixed(3);
  EXPECT_EQ(fixed.next(), 3u);
  EXPECT_EQ(fixed.next(), 3u);
}

}  // namespace
}  // namespace lotrix::decode
