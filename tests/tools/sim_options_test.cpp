/*
 * Checks how the simulator's command line becomes a SimOptions. The parser returns either the
 * options or an error text, so the tests look at the options before they read a value from them.
 * They cover the defaults, both ways to give a value, the limits of the numbers and the usage
 * text.
 */
#include "sim/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lotrix::sim {
namespace {

// Lets a test write its arguments as a braced list. The views point to string literals, which
// outlive the call.
ParsedOptions parse(std::vector<std::string_view> args) { return parseSimOptions(args); }

TEST(SimOptions, DefaultsWithoutArguments) {
  const auto parsed = parse({});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const SimOptions& o = *parsed.options;
  EXPECT_FALSE(o.help || o.fast || o.faults);
  EXPECT_EQ(o.seed, kDefaultSeed);
  EXPECT_EQ(o.rate, 4);
  // No count at all, which is different from a count of 0: that one is rejected below.
  EXPECT_FALSE(o.count);
  EXPECT_TRUE(o.linkPath.empty());
  EXPECT_TRUE(o.devicePath.empty());
}

TEST(SimOptions, EveryOptionInBothSpellings) {
  const auto parsed = parse({"--fast", "--faults", "--seed", "77", "--rate=20", "--count", "50",
                             "--link=/tmp/com1"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const SimOptions& o = *parsed.options;
  EXPECT_TRUE(o.fast);
  EXPECT_TRUE(o.faults);
  EXPECT_EQ(o.seed, 77u);
  EXPECT_EQ(o.rate, 20);
  EXPECT_EQ(o.count, 50u);
  EXPECT_EQ(o.linkPath, "/tmp/com1");

  // The device needs its own call because it can't be combined with --link. The seed is 2^64 - 1,
  // the largest that fits in 64 bits; one more is among the rejected cases.
  const auto device = parse({"--device", "/dev/ttyUSB0", "--seed=18446744073709551615"});
  ASSERT_TRUE(device.options) << device.error;
  EXPECT_EQ(device.options->devicePath, "/dev/ttyUSB0");
  EXPECT_EQ(device.options->seed, 18446744073709551615u);
  EXPECT_TRUE(parse({"--help"}).options->help);
  EXPECT_TRUE(parse({"-h"}).options->help);
}

TEST(SimOptions, BadArgumentsAreRejectedWithAReason) {
  // Among these are values just outside a range (rate 0 and 1001), a number with text after it,
  // missing and empty values, and a value for a switch that takes none.
  const std::vector<std::vector<std::string_view>> cases = {
      {"--bogus"},
      {"extra"},
      {"--rate"},
      {"--rate", "0"},
      {"--rate", "1001"},
      {"--rate", "4x"},
      {"--rate=-1"},
      {"--count", "0"},
      {"--count", ""},
      {"--seed", "-5"},
      {"--seed", "18446744073709551616"},
      {"--seed="},
      {"--link="},
      {"--fast=1"},
      {"--link", "/tmp/a", "--device", "/dev/ttyUSB0"},
  };
  for (const auto& args : cases) {
    const auto parsed = parse(args);
    EXPECT_FALSE(parsed.options) << ::testing::PrintToString(args);
    EXPECT_FALSE(parsed.error.empty());
  }
}

TEST(SimOptions, UsageNamesEveryOption) {
  const std::string usage = simUsage();
  for (const char* option : {"--link", "--device", "--rate", "--fast", "--count", "--seed",
                             "--faults", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace lotrix::sim
