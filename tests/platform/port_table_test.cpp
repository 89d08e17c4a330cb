#include "platform/port_table.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/fake_sysfs.h"

namespace lotrix::platform {
namespace {

namespace fs = std::filesystem;

using testing::FakeSysfs;

const std::string kNoSysfs = "/nonexistent/lotrix-sysfs";

TEST(PortTable, AdaptersTakeFreeNumbersAroundEnvironmentEntries) {
  FakeSysfs sysfs{"ttyUSB10", "ttyACM0", "ttyUSB2", "ttyS0", "tty1", "ttyUSB", "ttyUSBx", "ttyUSB01", "console"};
  PortTable table({"HOME=/root", "LOTRIX_COM2=/dev/pts/7"}, sysfs.root());

  std::vector<PortEntry> expected{
      {1, "/dev/ttyUSB2", false},
      {2, "/dev/pts/7", true},
      {3, "/dev/ttyUSB10", false},
      {4, "/dev/ttyACM0", false},
  };
  EXPECT_EQ(table.entries(), expected);
  EXPECT_EQ(table.deviceFor(3), "/dev/ttyUSB10");
  EXPECT_EQ(table.deviceFor(5), std::nullopt);
  EXPECT_EQ(table.deviceFor(0), std::nullopt);
}

TEST(PortTable, AdapterNamedByEnvironmentIsNotListedTwice) {
  FakeSysfs sysfs{"ttyUSB0", "ttyUSB1"};
  PortTable table({"LOTRIX_COM5=/dev/ttyUSB0"}, sysfs.root());

  std::vector<PortEntry> expected{{1, "/dev/ttyUSB1", false}, {5, "/dev/ttyUSB0", true}};
  EXPECT_EQ(table.entries(), expected);
}

TEST(PortTable, MalformedEnvironmentEntriesAreIgnored) {
  PortTable table({"LOTRIX_COM=/dev/a", "LOTRIX_COM0=/dev/b", "LOTRIX_COMabc=/dev/c", "LOTRIX_COM4=",
                   "LOTRIX_COM-1=/dev/d", "LOTRIX_COM+2=/dev/e", "LOTRIX_COM6", "LOTRIX_COM3x=/dev/f",
                   "LOTRIX_COM99999999999=/dev/g", "XLOTRIX_COM7=/dev/h", "lotrix_com8=/dev/i"},
                  kNoSysfs);
  EXPECT_TRUE(table.entries().empty());
}

TEST(PortTable, FirstEntryForANumberWins) {
  PortTable table({"LOTRIX_COM03=/dev/first", "LOTRIX_COM3=/dev/second", "LOTRIX_COM12=/dev/pts/1=odd"}, kNoSysfs);
  std::vector<PortEntry> expected{{3, "/dev/first", true}, {12, "/dev/pts/1=odd", true}};
  EXPECT_EQ(table.entries(), expected);
}

TEST(PortTable, FromSystemReadsTheProcessEnvironment) {
  ASSERT_EQ(setenv("LOTRIX_COM197", "/dev/lotrix-test", 1), 0);
  auto table = PortTable::fromSystem();
  unsetenv("LOTRIX_COM197");
  EXPECT_EQ(table.deviceFor(197), "/dev/lotrix-test");
}

TEST(ComNumberFromPath, AcceptsDevicePathsAndBareNames) {
  struct Case {
    const char* path;
    std::optional<int> number;
  };
  const Case cases[] = {
      {R"(\\.\Com3)", 3},   {R"(\\.\COM3)", 3},     {"COM3", 3},         {"com12", 12},
      {R"(\\.\cOm255)", 255}, {R"(\\.\Com007)", 7}, {R"(\\.\Com0)", {}}, {R"(\\.\Com)", {}},
      {R"(\\.\Com-3)", {}}, {R"(\\.\Com+3)", {}},   {R"(\\.\Com3x)", {}}, {R"(\\.\Com 3)", {}},
      {R"(\\.\LPT1)", {}},  {"", {}},               {R"(\\?\Com3)", {}}, {R"(\\.\Com99999999999)", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(comNumberFromPath(c.path), c.number) << c.path;
}

}  // namespace
}  // namespace lotrix::platform
