// The connection panel on real widgets: its controls, discovery into the port
// field, the port-number data point and the connect / disconnect transitions
// driven by mouse clicks.

#include <gtest/gtest.h>

#include <QAbstractItemView>

#include <QGroupBox>

#include "connection_panel_fixture.h"
#include "core/cp1251.h"

namespace lotrix {
namespace {

using platform::DeviceList;
using platform::DeviceRecord;
using testing::ConnectionPanelTest;

// Builds a device record in which only the name varies; the second field stays empty and the class
// text is fixed. The discovery cases therefore turn on the name alone: "USB Serial Port (COM3)"
// yields 3, while "Communications Port (COM1)" of the same class yields nothing.
DeviceRecord port(std::string name) { return {std::move(name), "", "Ports (COM & LPT)"}; }

using ConnectionPanelControls = ConnectionPanelTest;

TEST_F(ConnectionPanelControls, AreLaidOutInTheBoxAndStartDisconnected) {
  // Box coordinates are relative to the host, those of the other controls to the box, because each
  // has the box as its parent. The row leaves no gaps: the field ends at 25 + 170 = 195, where the
  // button starts, and the button ends at 195 + 115 = 310, where the lamp starts.
  QWidget* box = inner().groupBox().widget();
  EXPECT_EQ(box->parentWidget(), host.get());
  EXPECT_EQ(box->geometry(), QRect(10, 60, 362, 80));
  EXPECT_EQ(static_cast<QGroupBox*>(box)->title(), QString::fromUtf8("Подключение"));

  StaticText* label = inner().portLabel().widget();
  EXPECT_EQ(label->parentWidget(), box);
  EXPECT_EQ(label->pos(), QPoint(25, 17));
  EXPECT_EQ(label->text(), QString::fromUtf8("Порт контроллера"));
  EXPECT_EQ(field()->parentWidget(), box);
  EXPECT_EQ(field()->geometry(), QRect(25, 34, 170, 21));
  EXPECT_TRUE(field()->isEditable());
  EXPECT_EQ(field()->maxVisibleItems(), 8);
  EXPECT_EQ(field()->toolTip(), QString::fromUtf8("Порт подключения"));
  EXPECT_EQ(button()->parentWidget(), box);
  EXPECT_EQ(button()->geometry(), QRect(195, 33, 115, 23));
  QWidget* lamp = inner().connectionLamp().widget();
  EXPECT_EQ(lamp->parentWidget(), box);
  EXPECT_EQ(lamp->geometry(), QRect(310, 35, 20, 20));

  EXPECT_TRUE(showsDisconnected());
  // The fixture's SetUp fires no discovery, so the field is still empty here.
  EXPECT_EQ(field()->currentText(), QString());
  EXPECT_EQ(field()->count(), 0);
  EXPECT_EQ(portNumber(), "");
  EXPECT_TRUE(firings.empty());
}

// The drop-down offers the ports present when it opens; choosing one puts
// its number in the field; with none, the empty field says so in grey.
TEST_F(ConnectionPanelControls, TheListOffersThePortsPresentAndAChoiceGivesItsNumber) {
  const QString noAdapter = QString::fromUtf8("адаптер не найден");
  EXPECT_EQ(field()->lineEdit()->placeholderText(), noAdapter);

  // A path with a line feed or a tab is one line of the list all the same.
  portNames = {{3, "FT232R USB UART (FTDI)"}, {7, "/tmp/станция"}, {8, "/tmp/a\nb\tc"}};
  // The panel's port lister reads the fixture's portNames at the time it is called, so a list
  // assigned after SetUp is picked up when the drop-down opens.
  field()->showPopup();
  ASSERT_EQ(field()->count(), 3);
  EXPECT_EQ(field()->itemText(0), QString::fromUtf8("COM3 — FT232R USB UART (FTDI)"));
  EXPECT_EQ(field()->itemText(1), QString::fromUtf8("COM7 — /tmp/станция"));
  EXPECT_EQ(field()->itemText(2), QString::fromUtf8("COM8 — /tmp/a\\nb\\tc"));
  EXPECT_EQ(field()->currentText(), QString()) << "opening the list changes no text";
  // The hint goes as soon as the list has entries, although the field is still empty.
  EXPECT_EQ(field()->lineEdit()->placeholderText(), QString());
  QAbstractItemView* list = field()->view();
  // Setting the current index only moves the highlight in the open list; Return makes the choice.
  // Row 1 is "COM7 — /tmp/станция", of which just "7" reaches the field.
  list->setCurrentIndex(field()->model()->index(1, 0));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(field()->currentText(), QStringLiteral("7"));
  EXPECT_EQ(portNumber(), "7");
  EXPECT_TRUE(firings.empty()) << "choosing connects nothing";

  // Opened again with the adapter gone: the choice stays, the list follows.
  portNames = {{7, "/tmp/станция"}};
  field()->showPopup();
  // The three earlier entries are replaced, not added to, so one port present means one row.
  EXPECT_EQ(field()->count(), 1);
  EXPECT_EQ(field()->currentText(), QStringLiteral("7"));
  field()->hidePopup();
  portNames.clear();
  field()->showPopup();
  field()->hidePopup();
  EXPECT_EQ(field()->count(), 0);
  // This checks the property and not what is painted: Qt draws placeholder text only while the
  // edit is empty.
  EXPECT_EQ(field()->lineEdit()->placeholderText(), noAdapter);
}

TEST_F(ConnectionPanelControls, LampIsDarkGreenWhenOffAndBrightGreenWhenOn) {
  QWidget* lamp = inner().connectionLamp().widget();
  EXPECT_EQ(testing::pixelOf(testing::imageOf(lamp), 10, 14), QColor(0, 128, 0));
  press();
  // The colour is polled while events run, so the lamp need not be repainted within the press
  // itself.
  ASSERT_TRUE(testing::processEventsUntil(
      [&] { return testing::pixelOf(testing::imageOf(lamp), 10, 14) == QColor(0, 255, 0); }));
}

using ConnectionPanelDiscovery = ConnectionPanelTest;

TEST_F(ConnectionPanelDiscovery, PutsTheLastAdaptersNumberIntoTheFieldWithTheCaretAfterIt) {
  struct Case {
    const char* what;
    std::optional<DeviceList> devices;
    const char* text;
  };
  const Case cases[] = {
      {"one adapter", DeviceList{port("Communications Port (COM1)"), port("USB Serial Port (COM3)")}, "3"},
      {"two adapters: the last one", DeviceList{port("USB Serial Port (COM3)"), port("USB Serial Port (COM12)")},
       "12"},
      {"no adapter", DeviceList{port("Communications Port (COM1)")}, ""},
      {"no devices", DeviceList{}, ""},
      {"device set cannot be built", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a fresh panel, so a number left by an earlier row cannot meet or spoil the
    // expectation. The calls stay paired with the framework's own: its SetUp is undone by the
    // first TearDown here, and the last SetUp by its TearDown. SetUp does not reset the device
    // list, hence the assignment after it.
    TearDown();
    SetUp();
    devices = c.devices;
    // The payload must not show up in the field; the input serves only as a trigger.
    call(panel->in(ConnectionPanel::kDiscoveryIn), TData("ignored"));
    const QString expected = QString::fromUtf8(c.text);
    EXPECT_EQ(field()->currentText(), expected);
    // The caret position equals the text length: 2 for "12", 0 for an empty field.
    EXPECT_EQ(field()->lineEdit()->cursorPosition(), expected.size());
    EXPECT_FALSE(field()->lineEdit()->hasSelectedText());
    EXPECT_EQ(field()->count(), 0) << "the drop-down list stays empty";
    EXPECT_EQ(portNumber(), c.text);
    EXPECT_TRUE(showsDisconnected());
    EXPECT_TRUE(firings.empty());
  }
}

using ConnectionPanelPresses = ConnectionPanelTest;

TEST_F(ConnectionPanelPresses, OddPressesConnectAndEvenOnesDisconnectInTheDesignedOrder) {
  devices = DeviceList{port("USB Serial Port (COM3)")};
  call(panel->in(ConnectionPanel::kDiscoveryIn));
  for (int pressNo = 1; pressNo <= 5; ++pressNo) {
    SCOPED_TRACE(pressNo);
    // Clearing the log makes entry 0 the firing of this very press. Presses 1, 3 and 5 connect, 2
    // and 4 disconnect.
    firings.clear();
    press();
    ASSERT_EQ(firings.size(), 1u) << "one output per press";
    const testing::Firing& f = firings[0];
    if (pressNo % 2 == 1) {
      EXPECT_TRUE(showsConnected());
      // Connect fires last: lamp, caption and the disabled field come first.
      EXPECT_EQ(f.output, 0);
      EXPECT_EQ(f.value, "Отключить"_cp);
      EXPECT_FALSE(f.fieldEnabled);
      EXPECT_EQ(f.caption, QString::fromUtf8("Отключить"));
      EXPECT_TRUE(f.lampOn);
      // The number is read from inside the firing, which shows that a receiver of connect can
      // already ask for it.
      EXPECT_EQ(f.portNumber, "3");
    } else {
      EXPECT_TRUE(showsDisconnected());
      // Disconnect fires right after the lamp, before the caption changes
      // and before the field is enabled again.
      EXPECT_EQ(f.output, 1);
      // The value carries the caption the button is about to get, while the button itself still
      // shows the old one.
      EXPECT_EQ(f.value, "Подключить"_cp);
      EXPECT_FALSE(f.fieldEnabled);
      EXPECT_EQ(f.caption, QString::fromUtf8("Отключить"));
      EXPECT_FALSE(f.lampOn);
    }
  }
}

TEST_F(ConnectionPanelPresses, ANumberTypedWhileDisconnectedIsTheOneTheConnectReads) {
  devices = DeviceList{port("USB Serial Port (COM3)")};
  call(panel->in(ConnectionPanel::kDiscoveryIn));
  // Discovery left the caret after the 3, so without the selection the typed digits would give
  // "312".
  field()->lineEdit()->selectAll();
  QTest::keyClicks(field()->lineEdit(), "12");
  EXPECT_EQ(portNumber(), "12");
  press();
  ASSERT_EQ(firings.size(), 1u);
  EXPECT_EQ(firings[0].portNumber, "12");

  // While Connected the field takes no typing and the number stays.
  QTest::keyClicks(field()->lineEdit(), "5");
  EXPECT_EQ(portNumber(), "12");
  // The second press disconnects and enables the field again, so the typing that follows is
  // accepted.
  press();
  field()->lineEdit()->selectAll();
  QTest::keyClicks(field()->lineEdit(), "7");
  EXPECT_EQ(portNumber(), "7");
}

TEST_F(ConnectionPanelPresses, AnEmptyFieldConnectsAllTheSame) {
  press();
  EXPECT_TRUE(showsConnected());
  ASSERT_EQ(firings.size(), 1u);
  EXPECT_EQ(firings[0].portNumber, "");
  // The panel passes the empty text on unchecked; a receiver that converts it to a number gets 0.
  EXPECT_EQ(TData(firings[0].portNumber).toInt(), 0);
}

TEST_F(ConnectionPanelPresses, EnterPressesTheButtonOnlyWhenItHasTheFocus) {
  field()->setFocus();
  QTest::keyClick(field(), Qt::Key_Return);  // not the window's default button
  EXPECT_TRUE(firings.empty());
  button()->setFocus();
  QTest::keyClick(button(), Qt::Key_Return);
  EXPECT_EQ(count(0), 1);
  // The focus is still on the button after the first press, and this second one disconnects. The
  // counts are totals per output since SetUp.
  QTest::keyClick(button(), Qt::Key_Space);
  EXPECT_EQ(count(1), 1);
}

using ConnectionPanelFailure = ConnectionPanelTest;

TEST_F(ConnectionPanelFailure, OnlyAReportOfTheLiveConnectionDisconnectsAndGoesOut) {
  // Before the first connect the live number is 0, so the report for 0 below matches it and can be
  // turned down only because the panel is Disconnected.
  EXPECT_EQ(liveConnection(), 0);
  // Disconnected: nothing happens.
  call(panel->in(ConnectionPanel::kPortFailedIn), failureOf(0));
  // Reports are acted on after the call returns, so events must run before "nothing happened"
  // means anything.
  QCoreApplication::processEvents();
  EXPECT_TRUE(showsDisconnected());
  EXPECT_TRUE(firings.empty());

  press();
  ASSERT_TRUE(showsConnected());
  EXPECT_EQ(liveConnection(), 1);
  EXPECT_EQ(firings[0].output, 0);
  // Reports of another connection, and values that are no reports.
  call(panel->in(ConnectionPanel::kPortFailedIn), failureOf(0));
  call(panel->in(ConnectionPanel::kPortFailedIn), failureOf(2));
  call(panel->in(ConnectionPanel::kPortFailedIn), TData());
  // A bare 1 equals the live connection's number but is not a report, so it must not disconnect.
  call(panel->in(ConnectionPanel::kPortFailedIn), TData(std::int32_t{1}));
  QCoreApplication::processEvents();
  EXPECT_TRUE(showsConnected());
  EXPECT_EQ(shown.count(), 0u);

  // Handed over even on the GUI thread: nothing changes within the call.
  call(panel->in(ConnectionPanel::kPortFailedIn), failureOf(1));
  EXPECT_TRUE(showsConnected());
  ASSERT_TRUE(testing::processEventsUntil([&] { return showsDisconnected(); }));
  // The log was not cleared: entry 0 is the connect, entry 1 the disconnect caused by the report.
  ASSERT_EQ(firings.size(), 2u);
  EXPECT_EQ(firings[1].output, 1);
  EXPECT_FALSE(firings[1].fieldEnabled) << "the port is closed before the field is enabled";
  auto reports = shown.take();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], *FailureReport::fromData(failureOf(1)));

  // The panel connects again as usual, as connection 2.
  press();
  EXPECT_TRUE(showsConnected());
  EXPECT_EQ(count(0), 2);
  // The number goes up with the new connect instead of being reused, so a late report for
  // connection 1 no longer matches.
  EXPECT_EQ(liveConnection(), 2);
}

}  // namespace
}  // namespace lotrix
