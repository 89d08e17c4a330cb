// The STOP button and the process lamp: how the "hG=" and "O=" fields drive
// them and what a click sends.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <thread>

#include "core/cp1251.h"
#include "panels_fixture.h"
#include "ui/fonts.h"

namespace lotrix {
namespace {

using testing::ControlPanelTest;
using testing::kExampleRecord;
using testing::PaintCounter;
using testing::processEventsUntil;

using Strings = std::vector<std::string>;

class StopAndLamp : public ControlPanelTest {
 protected:
  void SetUp() override {
    ControlPanelTest::SetUp();
    showHost();
    connectPort();
  }
  QPushButton* button() { return panel().stopButton.widget(); }
  bool lit() { return panel().processLamp.isOn(); }
  // Clicks the button; the number of stop commands on output 4.
  int stopsSentByAClick() {
    const auto before = log.entries.size();
    QTest::mouseClick(button(), Qt::LeftButton);
    int stops = 0;
    for (auto i = before; i < log.entries.size(); ++i) {
      EXPECT_EQ(log.entries[i], "4:S");
      ++stops;
    }
    return stops;
  }
};

TEST_F(StopAndLamp, TheButtonStartsDisabledUnderItsCaptionAndHintAndTheLampDark) {
  EXPECT_EQ(button()->text(), QString::fromUtf8("СТОП"));
  EXPECT_EQ(button()->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(button()->font().pixelSize(), fontPixelHeight(10, screenDpiY()));
  EXPECT_TRUE(button()->font().bold());
  EXPECT_EQ(button()->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));
  EXPECT_EQ(button()->toolTip(), QString::fromUtf8("Выключение процесса пайки"));
  EXPECT_FALSE(button()->autoDefault());
  EXPECT_FALSE(button()->isDefault());
  EXPECT_FALSE(button()->isEnabled());
  EXPECT_FALSE(lit());
  EXPECT_EQ(stopsSentByAClick(), 0);
}

TEST_F(StopAndLamp, FollowTheLastOfTheTwoFieldsAndAClickSendsSOnlyWhileEnabled) {
  struct Step {
    const char* record;
    bool enabled;
  };
  const Step steps[] = {
      {kExampleRecord.c_str(), true},     // "hG=" then "O=": lit and enabled
      {"WK=1VP=2END", true},              // neither field: nothing changes
      {"hG=0SrEND", false},               // "hG=" only
      {"WK=1END", false},                 // neither
      {"O=1SN=40END", true},              // "O=" only
      {"O=1SN=40hG=SrEND", true},         // both, in either order: "O=" is handled last
      {"hG=0EO=1END", true},              // neither terminator follows its key
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.record);
    record(s.record);
    EXPECT_EQ(button()->isEnabled(), s.enabled);
    EXPECT_EQ(lit(), s.enabled);
    EXPECT_EQ(stopsSentByAClick(), s.enabled ? 1 : 0);
  }
}

TEST_F(StopAndLamp, ASecondRecordWithOEqualsDoesNotRepaintTheLamp) {
  QWidget* lamp = panel().processLamp.widget();
  QWidget* elsewhere = panel().firmwarePanel.inner().strip.widget();  // clear of the lamp
  PaintCounter lampPaints(lamp);
  record("O=1SEND");
  ASSERT_TRUE(processEventsUntil([&] { return lampPaints.count > 0; }));

  lampPaints.count = 0;
  PaintCounter stripPaints(elsewhere);
  record("O=1SEND");
  elsewhere->update();
  ASSERT_TRUE(processEventsUntil([&] { return stripPaints.count > 0; }));
  EXPECT_EQ(lampPaints.count, 0);
  EXPECT_TRUE(lit());
  EXPECT_TRUE(button()->isEnabled());
}

// STOP and the lamp follow the connection: the disconnect turns them off at
// once, and an "O=" decoded on another thread before a disconnect, whose
// hand-over runs after it, enables nothing -- also when the user has
// connected again meanwhile.
TEST_F(StopAndLamp, FollowTheConnectionAndIgnoreAnOEqualsOfAnEarlierOne) {
  QPushButton* connectButton = panel().connectionPanel.inner().connectButton().widget();
  record("O=1SEND");
  ASSERT_TRUE(button()->isEnabled());
  connectButton->click();  // disconnect
  EXPECT_FALSE(button()->isEnabled()) << "at once";
  EXPECT_FALSE(lit());
  record("O=1SEND");
  EXPECT_FALSE(button()->isEnabled()) << "no live connection";

  for (const bool reconnect : {false, true}) {
    SCOPED_TRACE(reconnect);
    connectButton->click();  // connect
    std::thread decoder([&] { record("O=1SEND"); });
    decoder.join();
    connectButton->click();  // disconnect before the hand-over has run
    if (reconnect) connectButton->click();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(button()->isEnabled());
    EXPECT_FALSE(lit());
    if (reconnect) connectButton->click();
  }

  // A record of the live connection, decoded on another thread, counts.
  connectButton->click();
  std::thread decoder([&] { record("O=1SEND"); });
  decoder.join();
  EXPECT_TRUE(processEventsUntil([&] { return button()->isEnabled() && lit(); }));
}

}  // namespace
}  // namespace lotrix
