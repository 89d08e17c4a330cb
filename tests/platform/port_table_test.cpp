/*
 * Checks how serial ports get their COM numbers and keep them. A PortTable combines LOTRIX_COMn
 * entries of the environment with the USB adapters found in sysfs, which fill the free numbers
 * from 1 up. PortNumbering builds such tables again and again and remembers which adapter had
 * which number, by an identity taken from the USB attributes or the sysfs path. FakeSysfs stands
 * in for the kernel: the tests plug and unplug adapters there, then ask for a new table. Names for
 * display, opening an absent port and parsing of port paths are checked as well.
 */
#include "platform/port_table.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "support/fake_sysfs.h"
#include "platform/device_enumeration.h"
#include "platform/serial_device.h"
#include "platform/usb_serial_adapters.h"

namespace lotrix::platform {
namespace {

namespace fs = std::filesystem;

using testing::FakeSysfs;

// A directory that does not exist, so that a table built with it holds environment entries only.
const std::string kNoSysfs = "/nonexistent/lotrix-sysfs";

// The fields of a PortEntry that the table tests compare; the defaulted == lets whole vectors be
// checked at once.
struct Port {
  int number;
  std::string device;
  bool fromEnvironment;
  bool operator==(const Port&) const = default;
};

std::vector<Port> ports(const PortTable& table) {
  std::vector<Port> result;
  for (const PortEntry& e : table.entries()) result.push_back({e.number, e.device, e.fromEnvironment});
  return result;
}

TEST(PortTable, AdaptersTakeFreeNumbersAroundEnvironmentEntries) {
  // Three of these names are adapters. "ttyUSB" and "ttyUSBx" lack a number and "ttyUSB01" has a
  // leading zero, so none of them counts as one.
  FakeSysfs sysfs{"ttyUSB10", "ttyACM0", "ttyUSB2", "ttyS0", "tty1", "ttyUSB", "ttyUSBx", "ttyUSB01", "console"};
  PortTable table({"HOME=/root", "LOTRIX_COM2=/dev/pts/7"}, sysfs.root());

  // Adapters go by number, not as text, which would put ttyUSB10 before ttyUSB2, and ttyUSB comes
  // before ttyACM. With 2 held by the environment they get 1, 3 and 4.
  std::vector<Port> expected{
      {1, "/dev/ttyUSB2", false},
      {2, "/dev/pts/7", true},
      {3, "/dev/ttyUSB10", false},
      {4, "/dev/ttyACM0", false},
  };
  EXPECT_EQ(ports(table), expected);
  EXPECT_EQ(table.deviceFor(3), "/dev/ttyUSB10");
  EXPECT_EQ(table.deviceFor(5), std::nullopt);
  EXPECT_EQ(table.deviceFor(0), std::nullopt);
}

TEST(PortTable, AdapterNamedByEnvironmentIsNotListedTwice) {
  FakeSysfs sysfs{"ttyUSB0", "ttyUSB1"};
  PortTable table({"LOTRIX_COM5=/dev/ttyUSB0"}, sysfs.root());

  // ttyUSB0 is already COM5, so it uses up no second number and ttyUSB1 gets 1.
  std::vector<Port> expected{{1, "/dev/ttyUSB1", false}, {5, "/dev/ttyUSB0", true}};
  EXPECT_EQ(ports(table), expected);
}

TEST(PortTable, MalformedEnvironmentEntriesAreIgnored) {
  // Each entry breaks one rule: no digits, number 0, letters, an empty device, a sign, no '=',
  // something after the digits, a number too large, or a prefix that does not match exactly, case
  // included.
  PortTable table({"LOTRIX_COM=/dev/a", "LOTRIX_COM0=/dev/b", "LOTRIX_COMabc=/dev/c", "LOTRIX_COM4=",
                   "LOTRIX_COM-1=/dev/d", "LOTRIX_COM+2=/dev/e", "LOTRIX_COM6", "LOTRIX_COM3x=/dev/f",
                   "LOTRIX_COM99999999999=/dev/g", "XLOTRIX_COM7=/dev/h", "lotrix_com8=/dev/i"},
                  kNoSysfs);
  EXPECT_TRUE(table.entries().empty());
}

TEST(PortTable, FirstEntryForANumberWins) {
  // "03" and "3" are the same number, so the second entry is dropped. The device is all that
  // follows the first '=', later ones included.
  PortTable table({"LOTRIX_COM03=/dev/first", "LOTRIX_COM3=/dev/second", "LOTRIX_COM12=/dev/pts/1=odd"}, kNoSysfs);
  std::vector<Port> expected{{3, "/dev/first", true}, {12, "/dev/pts/1=odd", true}};
  EXPECT_EQ(ports(table), expected);
}

TEST(PortTable, FromSystemReadsTheProcessEnvironment) {
  ASSERT_EQ(setenv("LOTRIX_COM197", "/dev/lotrix-test", 1), 0);
  auto table = PortTable::fromSystem();
  unsetenv("LOTRIX_COM197");
  // Looks up this number only, since the rest of the table depends on the machine. The variable is
  // gone by now, but the table has already taken its entry.
  EXPECT_EQ(table.deviceFor(197), "/dev/lotrix-test");
}

using Usb = FakeSysfs::Usb;

// The number each present device file has.
std::map<std::string, int> numbersByDevice(const PortTable& table) {
  std::map<std::string, int> numbers;
  // Keyed by device file, so the same file listed twice would show only its last number.
  for (const PortEntry& e : table.entries()) numbers[e.device] = e.number;
  return numbers;
}

TEST(UsbSerialAdapters, IdentityComesFromTheUsbAttributesElseTheSysfsPath) {
  FakeSysfs sysfs{"ttyUSB9"};  // no device link: not on USB as far as sysfs tells
  sysfs.plug("ttyUSB0", {.serial = "A50285BI", .interface = "01", .port = 0});
  // The same serial and interface as ttyUSB0: only the port number tells these two apart.
  sysfs.plug("ttyUSB1", {.serial = "A50285BI", .interface = "01", .socket = "1-1", .port = 1});
  // Without a serial number, vendor and product would be the same for every adapter of this model,
  // so the identity falls back to the socket's path.
  sysfs.plug("ttyUSB2", {.vendor = "1a86", .product = "7523", .serial = "", .socket = "1-4"});
  sysfs.plug("ttyACM0", {.vendor = "2341", .product = "0043", .serial = "8573", .socket = "1-2"});
  // Both ttyACM adapters report the same serial number. The first keeps the USB identity and the
  // second gets its sysfs path, so the two stay distinct.
  sysfs.plug("ttyACM1", {.vendor = "2341", .product = "0043", .serial = "8573", .socket = "1-3"});  // a clone

  const auto adapters = listUsbSerialAdapters(sysfs.root());
  // The expected paths are resolved, because the identities hold real paths and not the links of
  // the class directory.
  const std::string devices = fs::canonical(fs::path(sysfs.root()) / "../../devices/usb1").string();
  const std::vector<UsbSerialAdapter> expected{
      {"ttyUSB0", "usb:0403:6001:A50285BI:if01:port0"},
      {"ttyUSB1", "usb:0403:6001:A50285BI:if01:port1"},
      {"ttyUSB2", "sysfs:" + devices + "/1-4/1-4:1.0:port0"},
      {"ttyUSB9", "sysfs:" + fs::canonical(fs::path(sysfs.root()) / "ttyUSB9").string()},
      {"ttyACM0", "usb:2341:0043:8573:if00"},
      {"ttyACM1", "sysfs:" + devices + "/1-3/1-3:1.0"},
  };
  EXPECT_EQ(adapters, expected);
}

// The port field's list names each port as a person knows it: the USB
// product and maker from sysfs, else the device file.
TEST(SerialPortNames, AreTheUsbProductAndMakerElseTheDeviceFile) {
  FakeSysfs sysfs;
  sysfs.plug("ttyUSB0", {.serial = "A1", .productName = "FT232R USB UART", .manufacturer = "FTDI"});
  sysfs.plug("ttyUSB1", {.serial = "A2", .socket = "1-2", .productName = "USB2.0-Serial"});
  sysfs.plug("ttyACM0", {.vendor = "2341", .product = "0043", .serial = "8573", .socket = "1-3"});
  // COM7 leaves 1 to 3 free for the adapters. It has no USB attributes behind it, so it is named
  // by its device file.
  const PortTable table({"LOTRIX_COM7=/tmp/station"}, sysfs.root());
  EXPECT_EQ(serialPortNames(table), (std::vector<SerialPortName>{{1, "FT232R USB UART (FTDI)"},
                                                                 {2, "USB2.0-Serial"},
                                                                 {3, "/dev/ttyACM0"},
                                                                 {7, "/tmp/station"}}));
}

// Two adapters, A and B, present at start-up as ttyUSB0 and ttyUSB1, are
// unplugged and plugged back in every order. The kernel gives a returning
// adapter the lowest free ttyUSB node, which need not be its old one.
TEST(PortNumbering, NumbersStayWithTheirAdaptersAcrossUnplugAndReplugInEveryOrder) {
  const Usb a{.serial = "AAAA", .socket = "1-1"};
  const Usb b{.serial = "BBBB", .socket = "1-2"};
  enum Step { UnplugA, UnplugB, ReplugA, ReplugB };
  std::vector<Step> steps{UnplugA, UnplugB, ReplugA, ReplugB};
  // next_permutation reaches every order only when it starts from the sorted one.
  std::sort(steps.begin(), steps.end());
  int orders = 0;
  do {
    auto before = [&](Step first, Step then) {
      return std::find(steps.begin(), steps.end(), first) < std::find(steps.begin(), steps.end(), then);
    };
    // An adapter can return only after it has left. Each of the two conditions halves the 24
    // orders, which leaves 6; `continue` still goes through the loop condition and so moves on to
    // the next order.
    if (!before(UnplugA, ReplugA) || !before(UnplugB, ReplugB)) continue;
    ++orders;

    FakeSysfs sysfs;
    PortNumbering numbering(sysfs.root());
    std::map<std::string, std::string> nodeOf{{"A", "ttyUSB0"}, {"B", "ttyUSB1"}};
    sysfs.plug("ttyUSB0", a);
    sysfs.plug("ttyUSB1", b);
    // More than a check: this first table is what gives A number 1 and B number 2, so it has to be
    // built before the first step.
    ASSERT_EQ(numbersByDevice(numbering.table({})), (std::map<std::string, int>{{"/dev/ttyUSB0", 1}, {"/dev/ttyUSB1", 2}}));

    // The lowest ttyUSB node that neither adapter holds. An unplugged adapter has an empty name
    // here, which matches no node. After "unplug A, unplug B, replug B", B is ttyUSB0, and A then
    // returns as ttyUSB1.
    auto freeNode = [&] {
      for (int k = 0;; ++k) {
        const std::string node = "ttyUSB" + std::to_string(k);
        if (nodeOf["A"] != node && nodeOf["B"] != node) return node;
      }
    };
    std::string trace;
    for (Step step : steps) {
      const std::string which = (step == UnplugA || step == ReplugA) ? "A" : "B";
      if (step == UnplugA || step == UnplugB) {
        sysfs.unplug(nodeOf[which]);
        nodeOf[which].clear();
        trace += " unplug " + which;
      } else {
        nodeOf[which] = freeNode();
        sysfs.plug(nodeOf[which], which == "A" ? a : b);
        trace += " replug " + which + " as " + nodeOf[which];
      }
      // A new table after every step, so that numbers are checked while adapters are away as well
      // as when all are back. In the example above, ttyUSB0 must then be 2 and ttyUSB1 must be 1.
      const PortTable table = numbering.table({});
      std::map<std::string, int> expected;
      std::vector<int> absent;
      // Goes in number order, so `absent` comes out ascending, as the comparison below needs.
      for (auto [name, number] : {std::pair{"A", 1}, std::pair{"B", 2}}) {
        if (nodeOf[name].empty()) {
          absent.push_back(number);
        } else {
          expected["/dev/" + nodeOf[name]] = number;
        }
      }
      EXPECT_EQ(numbersByDevice(table), expected) << trace;
      EXPECT_EQ(table.absent(), absent) << trace;
    }
  } while (std::next_permutation(steps.begin(), steps.end()));
  EXPECT_EQ(orders, 6);
}

TEST(PortNumbering, NewAdapterTakesTheLowestNumberNeverGivenAndEnvironmentEntriesKeepTheirs) {
  FakeSysfs sysfs;
  PortNumbering numbering(sysfs.root());
  const std::vector<std::string> environment{"LOTRIX_COM2=/dev/pts/7"};
  sysfs.plug("ttyUSB0", {.serial = "AAAA", .socket = "1-1"});
  sysfs.plug("ttyACM0", {.serial = "BBBB", .socket = "1-2"});
  EXPECT_EQ(numbersByDevice(numbering.table(environment)),
            (std::map<std::string, int>{{"/dev/ttyUSB0", 1}, {"/dev/pts/7", 2}, {"/dev/ttyACM0", 3}}));

  // A gone, C comes: C does not take A's number, nor the environment's.
  sysfs.unplug("ttyUSB0");
  // C gets the very node that A had, so going by node name would hand it number 1. Its serial
  // number makes it a new adapter: 1, 2 and 3 are given, and 4 is next.
  sysfs.plug("ttyUSB0", {.serial = "CCCC", .socket = "1-3"});
  PortTable table = numbering.table(environment);
  EXPECT_EQ(numbersByDevice(table),
            (std::map<std::string, int>{{"/dev/pts/7", 2}, {"/dev/ttyACM0", 3}, {"/dev/ttyUSB0", 4}}));
  EXPECT_EQ(table.absent(), std::vector<int>{1});

  // A comes back beside C, as ttyUSB1: its own number again.
  sysfs.plug("ttyUSB1", {.serial = "AAAA", .socket = "1-1"});
  table = numbering.table(environment);
  EXPECT_EQ(table.deviceFor(1), "/dev/ttyUSB1");
  EXPECT_EQ(table.deviceFor(2), "/dev/pts/7");
  EXPECT_EQ(table.deviceFor(4), "/dev/ttyUSB0");
  EXPECT_TRUE(table.absent().empty());
}

TEST(PortNumbering, AdapterNamedByEnvironmentThroughALinkIsNotListedTwice) {
  FakeSysfs sysfs;
  sysfs.plug("ttyUSB0", {.serial = "AAAA", .socket = "1-1"});
  sysfs.plug("ttyUSB1", {.serial = "BBBB", .socket = "1-2"});
  const fs::path dev = fs::path(sysfs.root()) / "../../dev";
  fs::create_directories(dev / "serial" / "by-id");
  // A plain file stands in for the device node, so that the link made next has a target that
  // exists.
  std::ofstream(dev / "ttyUSB0").put('\n');
  fs::create_symlink("../../ttyUSB0", dev / "serial" / "by-id" / "usb-AAAA-if00-port0");
  const std::string link = (dev / "serial" / "by-id" / "usb-AAAA-if00-port0").string();

  PortNumbering numbering(sysfs.root(), dev.string());
  const PortTable table = numbering.table({"LOTRIX_COM5=" + link});
  // ttyUSB0 must appear only under the link's name. Listed twice, it would add a third key, its
  // own path, and push ttyUSB1 from number 1 to 2.
  EXPECT_EQ(numbersByDevice(table), (std::map<std::string, int>{{link, 5}, {dev.string() + "/ttyUSB1", 1}}));
}

TEST(PortNumbering, OpenOfAnAbsentAdaptersNumberFailsWithTheReason) {
  FakeSysfs sysfs;
  PortNumbering numbering(sysfs.root());
  sysfs.plug("ttyUSB0", {.serial = "AAAA", .socket = "1-1"});
  sysfs.plug("ttyUSB1", {.serial = "BBBB", .socket = "1-2"});
  // Building this table is what makes the numbering remember B as COM2; without it the unplugged
  // adapter would be unknown rather than absent.
  ASSERT_EQ(numbering.table({}).deviceFor(2), "/dev/ttyUSB1");
  sysfs.unplug("ttyUSB1");

  // The source asks the numbering for a table when it is called, so the open sees the state after
  // the unplug. It refers to `numbering`, which has to outlive the device.
  SerialDevice device([&numbering] { return numbering.table({}); });
  const OpenResult absent = device.open(R"(\\.\Com2)", "baud=9600 parity=N data=8 stop=1 octs=off");
  EXPECT_FALSE(absent);
  EXPECT_EQ(absent.error.english, "COM2: adapter not present");
  // A number never given is no adapter of this run at all.
  const OpenResult unknown = device.open(R"(\\.\Com3)", "baud=9600 parity=N data=8 stop=1 octs=off");
  EXPECT_FALSE(unknown);
  EXPECT_NE(unknown.error.english, "COM3: adapter not present");
  EXPECT_FALSE(device.isOpen());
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
