// The connection panel proposes an adapter plugged in after start-up: only
// into a free field, never while Connected, and only after the listing of
// the devices has changed.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "connection_panel_fixture.h"

namespace lotrix {
namespace {

using platform::DeviceList;
using platform::DeviceRecord;
using testing::adapter;

// Drives the proposal by hand: present() swaps the devices together with their listing and look()
// makes one look at once, so a test decides what each look finds without waiting for a timer.
class HotPlug : public testing::ConnectionPanelTest {
 protected:
  // The devices present from now on; the listing changes with them.
  void present(DeviceList now) {
    listing.clear();
    for (const DeviceRecord& d : now) listing.push_back(d.friendlyName);
    // Moved last, because the loop above still reads the records.
    devices = std::move(now);
  }
  void startUp(DeviceList atStart) {
    // The devices must be in place before discovery is called, since discovery fills the field
    // from them.
    present(std::move(atStart));
    call(panel->in(ConnectionPanel::kDiscoveryIn));
  }
  void look() { inner().hotPlugProposal().look(); }
  void type(const char* text) {
    // With the old text selected, the first key replaces it: 7 typed over a proposed 1 gives 7,
    // not 17.
    field()->lineEdit()->selectAll();
    // An empty text has no keys to send, so the field is cleared directly; otherwise the old
    // number would stay.
    if (*text == '\0') {
      field()->lineEdit()->clear();
    } else {
      QTest::keyClicks(field()->lineEdit(), text);
    }
  }
};

TEST_F(HotPlug, ProposesANewAdapterOnlyWhileTheFieldIsFree) {
  struct Case {
    const char* what;
    DeviceList atStart;
    const char* typed;  // nullptr: the field keeps what discovery put there
    std::vector<DeviceList> then;  // one look after each
    const char* field;
  };
  const Case cases[] = {
      {"empty field", {}, nullptr, {{adapter(3)}}, "3"},
      {"emptied by the user", {adapter(1)}, "", {{adapter(1), adapter(4)}}, "4"},
      {"proposal of an adapter that went, then a new one", {adapter(1)}, nullptr, {{}, {adapter(2)}}, "2"},
      {"proposal gone and a new one at once", {adapter(1)}, nullptr, {{adapter(2)}}, "2"},
      {"proposal still present", {adapter(1)}, nullptr, {{adapter(1), adapter(2)}}, "1"},
      {"typed number", {adapter(1)}, "7", {{}, {adapter(2)}}, "7"},
      {"typed the proposal's number again", {}, "1", {{adapter(2)}}, "1"},
      {"a device named for no port", {}, nullptr, {{{"Modem", "", "Modems"}}}, ""},
      {"the last of two at once", {}, nullptr, {{adapter(5), adapter(6)}}, "6"},
      {"an own proposal whose adapter went", {}, nullptr, {{adapter(2)}, {}, {adapter(4)}}, "4"},
      {"an own proposal still present", {}, nullptr, {{adapter(2)}, {adapter(2), adapter(4)}}, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The test framework has already called SetUp() once and calls TearDown() after the body, so
    // this order gives each case a fresh panel and keeps the two calls paired.
    TearDown();
    SetUp();
    startUp(c.atStart);
    // A null pointer skips the typing, while an empty text passes this check and clears the field.
    if (c.typed) type(c.typed);
    for (const DeviceList& now : c.then) {
      present(now);
      look();
    }
    const QString expected = QString::fromUtf8(c.field);
    EXPECT_EQ(field()->currentText(), expected);
    EXPECT_EQ(field()->lineEdit()->cursorPosition(), expected.size());
    // The proposal is text in the edit line; no item is added to the field's list.
    EXPECT_EQ(field()->count(), 0);
    EXPECT_TRUE(showsDisconnected());
    EXPECT_TRUE(firings.empty());
  }
}

TEST_F(HotPlug, NothingIsListedWhileConnected) {
  startUp({});
  press();
  ASSERT_TRUE(showsConnected());
  // Taken after the connect, so the comparison below counts nothing but what look() itself lists.
  const int listed = listings;
  present({adapter(2)});
  look();
  EXPECT_EQ(listings, listed);
  EXPECT_EQ(field()->currentText(), QString());
  EXPECT_FALSE(inner().hotPlugProposal().looking()) << "a held field wakes nothing";

  // Back in Disconnected the looks go on; the adapter plugged in meanwhile is new.
  press();
  EXPECT_TRUE(inner().hotPlugProposal().looking());
  look();
  EXPECT_EQ(field()->currentText(), QString("2"));
}

TEST_F(HotPlug, BuildsTheDeviceSetOnlyWhenTheListingChanged) {
  startUp({adapter(1)});
  // Start-up may build sets of its own, so the checks compare with the count reached here.
  const int built = deviceSets;
  look();
  look();
  EXPECT_EQ(deviceSets, built);
  present({adapter(1), adapter(2)});
  look();
  EXPECT_EQ(deviceSets, built + 1);
}

TEST_F(HotPlug, LooksOnceASecondFromStartUpOn) {
  startUp({});
  EXPECT_TRUE(inner().hotPlugProposal().looking());
  present({adapter(8)});
  // No look() is called here: the panel's own timing must bring the proposal, and three seconds
  // leave room for a look that comes once a second.
  ASSERT_TRUE(testing::processEventsUntil([&] { return field()->currentText() == "8"; }, std::chrono::seconds(3)));
}

}  // namespace
}  // namespace lotrix
