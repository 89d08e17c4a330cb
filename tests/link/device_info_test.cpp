/*
 * Feeds device lists through a small network and checks which port texts reach its end. The
 * enumerator sends one entry per device, the picker splits it into class and name, the block
 * finder cuts out what stands between its markers, and the port field records each text. The table
 * tests supply the list themselves, while one test on each platform lets the system supply it. The
 * remaining tests take single pieces: the number in a friendly name, the text of a Windows device
 * property, the raw entries and the refusal of an empty source.
 */
#include "link/device_info.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "elements/block_find.h"
#include "platform/port_table.h"
#include "elements/mt_multi_data.h"
#include "elements/probes.h"
#include "platform/device_enumeration.h"
#include "platform/port_table.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using platform::DeviceList;
using platform::DeviceRecord;
using testing::bytes;
using testing::Sink;
using V = std::vector<std::string>;

// Stands in for the port field: keeps every text set, in order.
class PortField : NonCopyable {
 public:
  Input doText = input<&PortField::setText>(this);
  // Grows from pass to pass, so a test that wants the texts of one pass alone clears it first.
  V texts;

 private:
  // An empty text is recorded too, which keeps "set to empty" ({""}) apart from "not set at all"
  // ({}).
  void setText(TData& d) { texts.push_back(d.toStr()); }
};

// The description stays empty, so a port text can come only from the friendly name or the class.
// The default class lacks the start marker and adds no text of its own.
DeviceRecord named(std::string friendlyName, std::string classDescription = "Ports (COM & LPT)") {
  return {std::move(friendlyName), "", std::move(classDescription)};
}

// The discovery network of the connection panel, fed by a device list the
// test sets.
class Discovery : public testing::DeliveryOn {
 protected:
  // Both picker outputs feed the same search, so a class description that holds the markers yields
  // a port text just as a device name does.
  void SetUp() override {
    DeliveryOn::SetUp();
    connect(enumerator.onDevice, picker.doData);
    connect(picker.out(0), extractor.doSearch);  // a class new to the pass
    connect(picker.out(1), extractor.doSearch);  // the device name
    connect(extractor.onSearch, field.doText);
  }
  // Runs one pass and returns all texts recorded so far, not only those of this pass. No list
  // (nullopt) stands for a device set that could not be built.
  V discover(std::optional<DeviceList> list) {
    devices = std::move(list);
    call(enumerator.doEnum, TData("ignored"));
    return field.texts;
  }

  std::optional<DeviceList> devices;
  // The source reads `devices` when it is called, so a test can change the list between passes and
  // keep the same network.
  THiDeviceInfo enumerator{[this] { return devices; }};
  THIMT_MultiData picker{2};
  // The start marker reaches through "COM" and both markers are left out of the result, so "USB
  // Serial Port (COM12)" gives just "12".
  THIBlockFind extractor{{.start = "USB Serial Port (COM", .end = ")", .markers = THIBlockFind::Excluded}};
  PortField field;
};

TEST_F(Discovery, PortFieldGetsThePortTextOfEveryBlockFoundInEnumerationOrder) {
  struct Case {
    const char* what;
    std::optional<DeviceList> devices;
    V texts;  // the port field holds the last one; none: left as it was
  };
  // In the last case the second class differs by its trailing blank and counts as new, giving the
  // second "9". The third equals the first and adds nothing, so a class is compared with all those
  // met in the pass, not just the previous one. In the NUL cases, a name cut to "USB Serial Port
  // (COM2" has lost its end marker, yet is not empty, so the description is not used instead.
  const Case cases[] = {
      {"one adapter", DeviceList{named("USB Serial Port (COM3)")}, {"3"}},
      {"two-digit port", DeviceList{named("USB Serial Port (COM12)")}, {"12"}},
      {"the last adapter wins", DeviceList{named("USB Serial Port (COM3)"), named("USB Serial Port (COM7)")},
       {"3", "7"}},
      {"other names among the devices",
       DeviceList{named("Communications Port (COM1)"), named("USB Serial Port (COM5)"), named("HID Keyboard", "Keyboard")},
       {"5"}},
      {"a different name", DeviceList{named("USB Serial Device (COM5)")}, {}},
      {"case matters", DeviceList{named("usb serial port (COM6)")}, {}},
      {"single blanks only", DeviceList{named("USB Serial  Port (COM6)")}, {}},
      {"no closing parenthesis", DeviceList{named("USB Serial Port (COM3")}, {}},
      {"no number sets the empty text", DeviceList{named("USB Serial Port (COM)")}, {""}},
      {"the empty text replaces an earlier number",
       DeviceList{named("USB Serial Port (COM3)"), named("USB Serial Port (COM)")}, {"3", ""}},
      {"the text between the markers as it is", DeviceList{named("x USB Serial Port (COM 4a)y")}, {" 4a"}},
      {"two blocks in one name", DeviceList{named("USB Serial Port (COM3), USB Serial Port (COM4)")}, {"3", "4"}},
      {"description when there is no friendly name",
       DeviceList{DeviceRecord{"", "USB Serial Port (COM4)", "Ports (COM & LPT)"}}, {"4"}},
      {"friendly name empty up to its first NUL",
       DeviceList{DeviceRecord{bytes("\0USB Serial Port (COM8)"), "USB Serial Port (COM9)", "Ports"}}, {"9"}},
      {"friendly name cut at its first NUL",
       DeviceList{DeviceRecord{bytes("USB Serial Port (COM2\0)"), "USB Serial Port (COM9)", "Ports"}}, {}},
      {"friendly name first", DeviceList{DeviceRecord{"Other", "USB Serial Port (COM4)", "Ports"}}, {}},
      {"no devices", DeviceList{}, {}},
      {"device set cannot be built", std::nullopt, {}},
      {"a class is matched once per pass, before its first device's name",
       DeviceList{named("USB Serial Port (COM3)", "USB Serial Port (COM9)"),
                  named("USB Serial Port (COM4)", "USB Serial Port (COM9)"), named("Modem", "Modems")},
       {"9", "3", "4"}},
      {"classes compare byte for byte",
       DeviceList{named("a", "USB Serial Port (COM9)"), named("b", "USB Serial Port (COM9) "),
                  named("c", "USB Serial Port (COM9)")},
       {"9", "9"}},
  };
  for (const Case& c : cases) {
    // Without this, each case would also see the texts of the cases before it.
    field.texts.clear();
    EXPECT_EQ(discover(c.devices), c.texts) << c.what;
  }
}

// The port field's list on Windows names a port by its device's friendly name.
TEST(FriendlyName, EndsWithTheComNumberOfItsPort) {
  // The number must stand in parentheses at the very end, and 0 is no port. Unlike the block
  // finder above, this accepts any wording before the parenthesis.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"USB Serial Port (COM3)", 3},         {"Prolific USB-to-Serial Comm Port (COM12)", 12},
      {"Communications Port (COM1)", 1},    {"USB Serial Port (COM0)", std::nullopt},
      {"USB Serial Port (COM3) extra", std::nullopt}, {"USB Serial Port (COMx)", std::nullopt},
      {"USB Serial Port", std::nullopt},     {"(COM)", std::nullopt},
  };
  for (const auto& [name, number] : cases) EXPECT_EQ(platform::comNumberOfFriendlyName(name), number) << name;
}

TEST_F(Discovery, EveryPassStartsWithNoClassesMet) {
  const DeviceList list{named("Bridge", "USB Serial Port (COM9)"), named("Hub", "USB Serial Port (COM9)")};
  EXPECT_EQ(discover(list), V{"9"});
  // The texts were not cleared, so this is one "9" from each pass. Had the class been remembered,
  // the second pass would have added nothing.
  EXPECT_EQ(discover(list), (V{"9", "9"}));
}

#ifndef _WIN32
// Linux: the port table's LOTRIX_COM<N> entries (Windows has its own walk).
TEST_F(Discovery, SystemPortTableProposesTheNumberThatOpens) {
  ASSERT_EQ(setenv("LOTRIX_COM195", "/dev/lotrix-discovery-test", 1), 0);
  THiDeviceInfo system;
  connect(system.onDevice, picker.doData);
  call(system.doEnum);
  // Built while the variable is still set; the lookup below happens after it is removed and relies
  // on the table having kept the entry.
  const auto table = platform::PortTable::fromSystem();
  unsetenv("LOTRIX_COM195");

  // Searches instead of comparing the whole list, since the machine's own ports may be proposed as
  // well.
  EXPECT_NE(std::find(field.texts.begin(), field.texts.end(), "195"), field.texts.end());
  EXPECT_EQ(table.deviceFor(TData("195").toInt()), "/dev/lotrix-discovery-test");
}
#else
// Windows: the system's own SetupDi walk. Wine's lists no serial adapter,
// so whatever it lists, nothing crashes and a name is proposed only when it
// holds the adapter's marker.
TEST_F(Discovery, TheSystemsDeviceWalkProposesOnlyNamesThatMatch) {
  const std::optional<DeviceList> walked = platform::systemDeviceSource()();
  ASSERT_TRUE(walked.has_value());
  bool anyAdapter = false;
  for (const DeviceRecord& device : *walked) {
    // Looks at both name and class because the network searches both.
    anyAdapter = anyAdapter || THiDeviceInfo::deviceName(device).find("USB Serial Port (COM") != std::string::npos ||
                 THiDeviceInfo::classDescription(device).find("USB Serial Port (COM") != std::string::npos;
  }
  THiDeviceInfo system;
  connect(system.onDevice, picker.doData);
  call(system.doEnum);
  // With an adapter present the texts depend on the machine, so nothing is checked then.
  if (!anyAdapter) {
    EXPECT_TRUE(field.texts.empty()) << field.texts.front();
  }
}

TEST(DeviceProperty, TextIsCutAtItsFirstNulAndAMultiStringIsJoined) {
  using platform::devicePropertyText;
  using namespace std::string_literals;
  // The s literals keep their embedded NULs, which a plain C string would lose.
  EXPECT_EQ(devicePropertyText(REG_SZ, "USB Serial Port (COM3)\0"s), "USB Serial Port (COM3)");
  EXPECT_EQ(devicePropertyText(REG_SZ, "Port\0junk\0"s), "Port");
  EXPECT_EQ(devicePropertyText(REG_SZ, "no terminator"s), "no terminator");
  EXPECT_EQ(devicePropertyText(REG_MULTI_SZ, "USB Serial Port (COM4)\0Second\0\0"s), "USB Serial Port (COM4), Second");
  // An empty string ends a multi-string, so what follows the double NUL is dropped.
  EXPECT_EQ(devicePropertyText(REG_MULTI_SZ, "One\0\0Hidden\0\0"s), "One");
  EXPECT_EQ(devicePropertyText(REG_MULTI_SZ, "\0\0"s), "");
  EXPECT_EQ(devicePropertyText(REG_MULTI_SZ, ""s), "");
}
#endif

using DeviceInfo = testing::DeliveryOn;

TEST_F(DeviceInfo, EachEntryHoldsTheNewClassOrNothingThenTheDeviceName) {
  const DeviceList list{{"", "", ""}, {"", "", ""}, {"Mouse", "HID mouse", "Mice"}, {"", "Port", "Ports"},
                        {"Other", "", "Mice"}};
  THiDeviceInfo enumerator([&] { return std::optional(list); });
  Sink entries;
  connect(enumerator.onDevice, entries.doTake);
  call(enumerator.doEnum);

  struct Entry {
    std::optional<std::string> newClass;
    std::string name;
  };
  // A repeated class gives a null first part, even when another class came between, as "Mice"
  // shows. Empty texts get placeholders, and the placeholder class is also sent only once.
  const Entry expected[] = {{"Unknown Class", "Unknown Device"},
                            {std::nullopt, "Unknown Device"},
                            {"Mice", "Mouse"},
                            {"Ports", "Port"},
                            {std::nullopt, "Other"}};
  ASSERT_EQ(entries.values.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const TData& entry = entries.values[i];
    if (expected[i].newClass) {
      EXPECT_EQ(entry.kind(), kStr) << i;
      EXPECT_EQ(entry.sdata, *expected[i].newClass) << i;
    } else {
      EXPECT_TRUE(entry.isNull()) << i;
    }
    // Stops the test here if the name part is absent, because the next lines dereference it.
    ASSERT_NE(entry.nextPart(), nullptr) << i;
    EXPECT_EQ(entry.nextPart()->toStr(), expected[i].name) << i;
    EXPECT_EQ(entry.nextPart()->nextPart(), nullptr) << i;
  }
}

TEST(DeviceInfoSettings, EmptySourceIsRejectedWhenTheNetworkIsBuilt) {
  EXPECT_THROW(THiDeviceInfo(platform::DeviceSource{}), std::invalid_argument);
}

}  // namespace
}  // namespace lotrix
