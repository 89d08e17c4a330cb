/*
 * Builds the whole main container, drives it by firing its events and calling its elements'
 * inputs, and checks the window's layout, the graph's lines, the shutdown and the order of the
 * members. Nothing is delivered until Delivery::startUp(), so a test builds the form first and
 * starts delivery before it expects an effect. That state belongs to no single form: the fixture
 * resets it around each test, and the loops that build several forms reset it between them.
 */
#include "app/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/delivery.h"
#include "display/plot_render.h"

namespace lotrix {
namespace {

// Writes "name value" to a shared log, with " shown" when the main window was
// visible at that moment.
class LogProbe : NonCopyable {
 public:
  LogProbe(std::string name, std::vector<std::string>& log, const QWidget* window)
      : name_(std::move(name)), log_(log), window_(window) {}
  Input doLog = input<&LogProbe::logged>(this);

 private:
  void logged(TData& d) {
    log_.push_back(name_ + " " + d.toStr() + (window_->isVisible() ? " shown" : ""));
  }
  std::string name_;
  std::vector<std::string>& log_;
  const QWidget* window_;
};

// The fixture takes the role name; the container goes by Form here.
using Form = MainContainer;

class MainContainer : public ::testing::Test {
 protected:
  void SetUp() override { Delivery::reset(); }
  void TearDown() override { Delivery::reset(); }
};

// The designed client area, 904 x 511, with the status line under it.
TEST_F(MainContainer, OpensTheDesignedWindowAtStartUp) {
  Form form;
  QWidget* window = form.mainForm.widget();
  const int status = StatusLine::kHeight;
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Lotrix V1.0"));
  EXPECT_EQ(window->size(), QSize(904, 511 + status));
  EXPECT_EQ(window->minimumSize(), QSize(904, 511 + status));
  EXPECT_EQ(form.controlPanel.inner().widget()->geometry(), QRect(0, 0, 386, 511));
  EXPECT_EQ(form.graph.widget()->geometry(), QRect(386, 0, 518, 511));
  EXPECT_EQ(form.statusLine.widget()->geometry(), QRect(0, 511, 904, status));
  EXPECT_EQ(form.statusLine.connectionText(), QString::fromUtf8("Нет связи"));
  EXPECT_EQ(QCoreApplication::applicationName(),
            QString::fromUtf8("Программа для мониторинга контроллера Lotrix"));
  // Processing events alone must not show the window; that is left to startUp().
  QApplication::processEvents();
  EXPECT_FALSE(window->isVisible());

  Delivery::startUp();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(0, 0));
  // Smaller than the minimum in both directions, so the window keeps its designed size.
  window->resize(640, 480);
  EXPECT_EQ(window->size(), QSize(904, 511 + status));
  // The control panel keeps its 386 pixels and the graph takes the rest: 1000 - 386 = 614 wide,
  // and 700 less the status line high.
  window->resize(1000, 700);
  EXPECT_EQ(form.graph.widget()->geometry(), QRect(386, 0, 614, 700 - status));
  EXPECT_EQ(form.statusLine.widget()->geometry(), QRect(0, 700 - status, 1000, status));
}

TEST_F(MainContainer, DeliversNothingBeforeStartUpThenRecordsReachTheFourGraphLines) {
  Form form;
  const TData record("WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40END");

  // What is sent before startUp() is dropped, not queued. The same record is sent again afterwards
  // and each line then holds one sample, not two. The connect event has not started the worker,
  // and the application's event, which releases the frame assembler's instance once delivery runs,
  // leaves the count at 1.
  form.mainForm.onStart.fire();
  call(form.controlPanel.in(ControlPanel::kRecordIn), TData(record));
  call(form.controlPanel.inner().edit.out(ControlPanel::kConnectOut));  // connect
  form.application.onEvent.fire();
  EXPECT_EQ(form.thermocoupleLine.count(), 0u);
  EXPECT_FALSE(form.worker.running());
  EXPECT_EQ(form.frameAssembler.instanceCount(), 1u);

  Delivery::startUp();
  EXPECT_FALSE(form.serialPort.isOpen());
  call(form.controlPanel.in(ControlPanel::kRecordIn), TData(record));
  const THIPlotLines* lines[] = {&form.thermocoupleLine, &form.lowerHeaterTemperatureLine, &form.upperHeaterPowerLine,
                                 &form.lowerHeaterPowerLine};
  // In the order of the lines above, these are the record's fields WT=210, RL=150, WK=35 and
  // SN=40.
  const double expected[] = {210, 150, 35, 40};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(lines[i]->count(), 1u) << "line " << i + 1;
    EXPECT_EQ(lines[i]->samples().front().y, expected[i]) << "line " << i + 1;
  }
}

// --graph-samples sets the span of the sample axis; a line stores only the
// samples that can be seen on it, however many come.
TEST_F(MainContainer, TheSampleAxisSpansTheChosenSamplesAndBoundsWhatALineStores) {
  for (const int span : {kDefaultGraphSamples, 2500}) {
    SCOPED_TRACE(span);
    MonitorOptions options;
    options.graphSamples = span;
    Form form(options);
    Delivery::startUp();
    EXPECT_EQ(form.graph.settings().xRange, (PlotRange{.min = 0.0, .max = double(span)}));
    // Three times the span shows both figures at work: with 2500, count() reports all 7500 samples
    // added, while samples() holds 2502, two more than the span.
    for (int i = 0; i < 3 * span; ++i) call(form.thermocoupleLine.doAdd, TData(100.0));
    EXPECT_EQ(form.thermocoupleLine.count(), std::size_t(3 * span));
    EXPECT_EQ(form.thermocoupleLine.samples().size(), std::size_t(span + 2));
    // Without this the next form would be built with delivery already running.
    Delivery::reset();
  }
}

// With a reference run the graph holds its two curves in lighter shades of
// the thermocouple's and the lower heater's colours; without one, neither.
TEST_F(MainContainer, AReferenceRunIsDrawnInLighterShadesOfItsTwoLines) {
  // Counts exact matches of one colour, so blended pixels at the edge of a curve are not included.
  const auto countShade = [](const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color ? 1 : 0;
    }
    return n;
  };
  review::ReferenceRun reference;
  // The first value climbs by a quarter per record, from 100 to 199.75, while the second stays at
  // 150, so the two curves lie apart except where they cross.
  for (int k = 0; k < 400; ++k) reference.recording.records.push_back({100.0 + k / 4.0, 150.0});
  for (const bool withReference : {false, true}) {
    SCOPED_TRACE(withReference);
    MonitorOptions options;
    if (withReference) options.reference = reference;
    Form form(options);
    // Drawn without Delivery::startUp(): the reference curves are in place as soon as the form is
    // built.
    const QImage image = form.graph.render();
    std::map<QRgb, int> counts;  // the background: the colour of most pixels
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    }
    // The shades depend on the background as well as on the line's colour, so it is measured from
    // the picture instead of being written down here.
    const QColor background(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                            })->first);
    const QColor red = referenceLineColor(QColor(255, 0, 0), background);
    const QColor blue = referenceLineColor(QColor(0, 0, 255), background);
    // More than 50 pixels count as a curve, so a few stray pixels of that shade do not matter. The
    // comparison works both ways: without a reference there must be 50 or fewer.
    EXPECT_EQ(countShade(image, red) > 50, withReference);
    EXPECT_EQ(countShade(image, blue) > 50, withReference);
    Delivery::reset();
  }
}

TEST_F(MainContainer, ShutdownRoadStopsWorkerAndTimerAndReleasesTheFrameAssembler) {
  Form form;
  Delivery::startUp();
  call(form.frameAssembler.in(FrameAssembler::kChunkIn), TData("WK=1"));  // starts the timer
  EXPECT_TRUE(form.acquisitionTimer.running());

  // Fired by hand; shutdownHub passes the event to the worker, the timer and the frame assembler
  // in turn.
  form.application.onEvent.fire();

  EXPECT_FALSE(form.acquisitionTimer.running());
  EXPECT_FALSE(form.worker.running());
  EXPECT_EQ(form.frameAssembler.instanceCount(), 0u);
}

TEST_F(MainContainer, ElementsAreReleasedInTheReverseOrderOfTheirCreation) {
  // Members are built in declaration order and released in the reverse one;
  // members with the same access lie at rising addresses in that order.
  Form form;
  // The order in which the members have to be declared. Moving one of them in the container still
  // compiles but changes when it is released, and this list then no longer rises.
  const std::vector<const void*> creationOrder = {
      &form.edit,          &form.mainForm,         &form.processingChain,
      &form.serialPort,    &form.workerHub,        &form.readRequest,
      &form.startupHub,    &form.worker,           &form.controlPanel,
      &form.frameAssembler, &form.graph,           &form.thermocoupleLine,
      &form.lowerHeaterTemperatureLine,    &form.upperHeaterPowerLine,       &form.lowerHeaterPowerLine,
      &form.sizeLimits,    &form.acquisitionTimer,
      &form.application,   &form.shutdownHub,      &form.connectHub,
      &form.disconnectHub,
  };
  // The addresses are compared as integers, which gives them one order whatever the types of the
  // members.
  EXPECT_TRUE(std::is_sorted(creationOrder.begin(), creationOrder.end(),
                             [](const void* a, const void* b) {
                               return reinterpret_cast<std::uintptr_t>(a) <
                                      reinterpret_cast<std::uintptr_t>(b);
                             }));
}

}  // namespace
}  // namespace lotrix
