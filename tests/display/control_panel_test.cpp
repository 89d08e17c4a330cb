/*
 * Feeds records, a discovery and button presses into a whole control panel and checks what leaves
 * it. The fixture links each output to a Log, which notes "output:text" in order of arrival, so
 * one comparison covers values, their outputs and their order. The device list is a fixed one with
 * COM7, so the result doesn't depend on the machine.
 */
#include "display/control_panel.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "core/cp1251.h"
#include "core/multi.h"
#include <QPushButton>
#include "support/delivery_on.h"
#include "support/wrapper_points.h"

namespace lotrix {
namespace {

class Log : NonCopyable {
 public:
  Input at(std::uint16_t output) { return input<&Log::take>(this, output); }
  std::vector<std::string> entries;

 private:
  void take(TData& d, std::uint16_t output) {
    entries.push_back(std::to_string(output) + ":" + d.toStr());
  }
};

// The fixture takes the role name; the container goes by Panel here.
using Panel = ControlPanel;

class ControlPanel : public testing::DeliveryOn {
 protected:
  ControlPanel() {
    for (std::uint16_t n = 0; n < Panel::kOutputCount; ++n) connect(panel.out(n), log.at(n));
  }
  QWidget window;  // the main window's stand-in, parent of the frame
  THIMultiElement<Panel> panel{
      &window, [] {
        return platform::DeviceList{{.friendlyName = "USB Serial Port (COM7)",
                                     .description = {},
                                     .classDescription = "Ports (COM & LPT)"}};
      }};
  Log log;
};

// The order is the decoder's, not the record's: WK= comes first in the text but leaves third,
// after WT= and RL=. The other fields of the record send nothing to these outputs.
TEST_F(ControlPanel, SendsTheMeasuredValuesOfARecordToTheGraphOutputsInDecodingOrder) {
  call(panel.in(Panel::kRecordIn), TData("WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40END"));
  EXPECT_EQ(log.entries, (std::vector<std::string>{"0:210", "1:150", "5:35", "6:40"}));
}

TEST_F(ControlPanel, AFieldTwiceInOneRecordReachesTheGraphTwiceInOrder) {
  call(panel.in(Panel::kRecordIn), TData("WT=1GSWT=2GSEND"));
  EXPECT_EQ(log.entries, (std::vector<std::string>{"0:1", "0:2"}));
}

// WK= is followed directly by VP=, so it is present with an empty value and is sent; RL=150 lacks
// its closing "h" and counts as absent.
TEST_F(ControlPanel, AbsentFieldsSendNothingEmptyOnesAnEmptyValue) {
  // No "h" after RL=, no WT=.
  call(panel.in(Panel::kRecordIn), TData("WK=VP=RL=150SN=4END"));
  EXPECT_EQ(log.entries, (std::vector<std::string>{"5:", "6:4"}));
}

TEST_F(ControlPanel, DiscoveryFillsThePortFieldThatDataPointZeroReads) {
  DataPoint port;
  connect(port, panel.data(Panel::kPortTextData));
  TData value;
  ASSERT_TRUE(port.read(value));
  EXPECT_EQ(value.toStr(), "");
  call(panel.in(Panel::kDiscoveryIn));
  ASSERT_TRUE(port.read(value));
  EXPECT_EQ(value.toStr(), "7");
  EXPECT_TRUE(log.entries.empty());
}

// Each transition's state in words follows on output 8 (UTF-8).
TEST_F(ControlPanel, ConnectionPanelPressesLeaveAsOutputsTwoAndThree) {
  // Discovery comes first because it fills in the port that the press then connects to. Each press
  // sends the button's new caption, in CP1251, before the state in words.
  call(panel.in(Panel::kDiscoveryIn));
  THIButton& button = panel.inner().connectionPanel.inner().connectButton();
  button.widget()->click();
  button.widget()->click();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"2:" + std::string("Отключить"_cp), "8:Подключение: COM7…",
                                                   "3:" + std::string("Подключить"_cp), "8:Нет связи"}));
}

TEST_F(ControlPanel, HasThreeInputsEightOutputsAndTwoDataPoints) {
  testing::expectNoPointPastTheCounts<Panel>(panel);
}

}  // namespace
}  // namespace lotrix
