// The picture of a run: its time axis, and the PNG decoded back.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>

#include "protocol/record_decoder.h"
#include "runlog/run_chart.h"
#include "runlog/run_log_fixture.h"
#include "runlog/run_log_writer.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using testing::filesWith;
using testing::hasColor;

// A run's length is turned into a time axis, and a short run is passed through the log writer to
// get its picture. The axis is checked as plain numbers. The picture is read back from the PNG on
// disk and searched for the colours of the window look that was handed to the writer.
TEST(RunTimeAxis, RoundStepsCoverTheRunInAtMostTwentyDivisions) {
  struct Case {
    double seconds;
    double step;
    int divisions;
  };
  // The step is the smallest round one that needs no more than 20 divisions, the last one rounded
  // up: 20.5 s would need 21 steps of 1 s, so it takes 2 s and 11 divisions. A run of 0 s still
  // gets one division.
  const Case cases[] = {
      {0.0, 1, 1},    {0.4, 1, 1},      {20.0, 1, 20},  {20.5, 2, 11},   {100.0, 5, 20},
      {301.0, 30, 11}, {7200.0, 600, 12}, {90000.0, 7200, 13},
  };
  for (const Case& c : cases) {
    const RunTimeAxis axis = runTimeAxis(c.seconds);
    EXPECT_EQ(axis.step, c.step) << c.seconds;
    EXPECT_EQ(axis.divisions, c.divisions) << c.seconds;
  }
}

using RunPicture = testing::DeliveryOn;

TEST_F(RunPicture, IsAPngOfTheRunInTheWindowsColours) {
  testing::TempFolder folder;
  testing::WindowGraph window;
  RecordDecoder decoder;
  {
    RunLogSettings settings;
    settings.folder = folder.path();
    settings.look = window.look();
    // No record ends the run, so the writer has to go out of scope before the folder is searched
    // for the picture.
    RunLogWriter writer(std::move(settings));
    writer.connected();
    const auto now = std::chrono::system_clock::now();
    for (int i = 0; i < 40; ++i) {
      // The values start apart and change with each record, which keeps the lines from hiding one
      // another in the plot.
      const std::string text = "WK=" + std::to_string(30 + i) + "VP=1.2RL=" +
                               std::to_string(100 + i) + "hG=0SrSR=1WP=3WT=" + std::to_string(150 + 2 * i) +
                               "GSO=1SN=" + std::to_string(60 - i) + "END";
      // The wall time stays the same for all records; the steady time moves on 250 ms each, up to
      // 9.75 s.
      writer.record({now, std::chrono::steady_clock::time_point(std::chrono::milliseconds(250 * i)),
                     decoder.decode(text)});
    }
  }
  const auto png = filesWith(folder.path(), ".png");
  ASSERT_EQ(png.size(), 1u);
  const QImage image(QString::fromStdString(png[0].string()), "PNG");
  ASSERT_FALSE(image.isNull());
  EXPECT_GE(image.width(), 1000);
  EXPECT_GE(image.height(), 600);
  const RunChartLook look = window.look();
  // Below the title and the legend (whose swatches have the colours too).
  const QRect plot(0, 100, image.width(), image.height() - 100);
  for (const QColor& line : look.lines) {
    EXPECT_TRUE(hasColor(image, line.rgb(), plot)) << line.name().toStdString();
  }
  EXPECT_TRUE(hasColor(image, look.plot.background.rgb()));
  EXPECT_TRUE(hasColor(image, look.plot.frame.rgb()));
}

}  // namespace
}  // namespace lotrix
