/*
 * Checks how the entries of a PortTable turn into device records, with the COM number written into
 * the friendly name. The tables are built from a made-up environment and a fake sysfs directory,
 * so the expected lists are exact. The last test uses the real process environment instead and
 * therefore looks for one record only.
 */
#include "platform/device_enumeration.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "support/fake_sysfs.h"

namespace lotrix::platform {
namespace {

namespace fs = std::filesystem;

using testing::FakeSysfs;

DeviceRecord usbPort(const char* com) {
  return {std::string("USB Serial Port (") + com + ")", "USB Serial Port", "Ports (COM & LPT)"};
}

TEST(DeviceEnumeration, EveryPortOfTheTableIsAUsbSerialPortWithItsNumber) {
  FakeSysfs sysfs{"ttyACM0", "ttyUSB4", "ttyS0", "tty1", "console"};
  // The environment holds 3 and 12, so the two adapters take 1 and 2; ttyS0, tty1 and console get
  // no number.
  const PortTable table({"PATH=/usr/bin", "LOTRIX_COM3=/dev/pts/9", "LOTRIX_COM12=/dev/pts/2"}, sysfs.root());

  const DeviceList expected{usbPort("COM1"), usbPort("COM2"), usbPort("COM3"), usbPort("COM12")};
  EXPECT_EQ(enumeratePresentDevices(table), expected);
  // The numbers are the table's: COM1 is the ttyUSB adapter, COM2 the ttyACM one.
  EXPECT_EQ(table.deviceFor(1), "/dev/ttyUSB4");
  EXPECT_EQ(table.deviceFor(2), "/dev/ttyACM0");
}

TEST(DeviceEnumeration, EmptyTableGivesNoDevices) {
  FakeSysfs sysfs{"ttyS0", "ttyS1"};
  EXPECT_TRUE(enumeratePresentDevices(PortTable({"HOME=/root"}, sysfs.root())).empty());
  EXPECT_TRUE(enumeratePresentDevices(PortTable({}, "/nonexistent/lotrix-sysfs")).empty());
}

TEST(DeviceEnumeration, PortThatIsNoUsbAdapterIsACommunicationsPort) {
  EXPECT_EQ(portDevice({7, "/dev/ttyS0", false, ""}),
            (DeviceRecord{"Communications Port (COM7)", "Communications Port", "Ports (COM & LPT)"}));
  // Either sign is enough for a USB port: an entry from the environment, even for a ttyS0, or an
  // adapter's device name, as with ttyACM3 below.
  EXPECT_EQ(portDevice({7, "/dev/ttyS0", true, ""}), usbPort("COM7"));
  EXPECT_EQ(portDevice({2, "/dev/ttyACM3", false, ""}), usbPort("COM2"));
}

TEST(DeviceEnumeration, SystemSourceListsTheProcessEnvironmentsPorts) {
  ASSERT_EQ(setenv("LOTRIX_COM193", "/dev/lotrix-test", 1), 0);
  const DeviceSource source = systemDeviceSource();
  const std::optional<DeviceList> withEntry = source();
  unsetenv("LOTRIX_COM193");
  const std::optional<DeviceList> withoutEntry = source();  // built afresh

  ASSERT_TRUE(withEntry.has_value());
  ASSERT_TRUE(withoutEntry.has_value());
  // Counts one record rather than comparing lists, because the machine running the test may have
  // ports of its own.
  const auto count = [](const DeviceList& list) { return std::count(list.begin(), list.end(), usbPort("COM193")); };
  EXPECT_EQ(count(*withEntry), 1);
  EXPECT_EQ(count(*withoutEntry), 0);
}

}  // namespace
}  // namespace lotrix::platform
