#include "display/control_panel.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "core/multi.h"
#include "support/delivery_on.h"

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

class ControlPanel : public testing::DeliveryOn {
 protected:
  ControlPanel() {
    for (std::uint16_t n = 0; n < 7; ++n) connect(panel.out(n), log.at(n));
  }
  QWidget window;  // the main window's stand-in, parent of the frame
  THIMultiElement<TClassChildGroupBox_2508370> panel{&window};
  Log log;
};

TEST_F(ControlPanel, SendsTheMeasuredValuesOfARecordToTheGraphOutputsInDecodingOrder) {
  call(panel.in(0), TData("WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40END"));
  EXPECT_EQ(log.entries, (std::vector<std::string>{"0:210", "1:150", "5:35", "6:40"}));
}

TEST_F(ControlPanel, AFieldTwiceInOneRecordReachesTheGraphTwiceInOrder) {
  call(panel.in(0), TData("WT=1GSWT=2GSEND"));
  EXPECT_EQ(log.entries, (std::vector<std::string>{"0:1", "0:2"}));
}

TEST_F(ControlPanel, AbsentFieldsSendNothingEmptyOnesAnEmptyValue) {
  call(panel.in(0), TData("WK=VP=RL=150SN=4END"));  // no "h" after RL=, no WT=
  EXPECT_EQ(log.entries, (std::vector<std::string>{"5:", "6:4"}));
}

TEST_F(ControlPanel, PointsWithoutInnerLinksDoNothing) {
  call(panel.in(1));
  EXPECT_TRUE(log.entries.empty());
  DataPoint port;
  connect(port, panel.data(0));
  TData value("untouched");
  EXPECT_FALSE(port.read(value)) << "the wrapper answers the no-value kind";
  EXPECT_EQ(value.toStr(), "untouched");
}

TEST_F(ControlPanel, HasTwoInputsSevenOutputsAndOneDataPoint) {
  EXPECT_THROW(panel.in(2), std::out_of_range);
  EXPECT_THROW(panel.out(7), std::out_of_range);
  EXPECT_THROW(panel.data(1), std::out_of_range);
}

}  // namespace
}  // namespace lotrix
