// The graph fed from other threads while the GUI thread paints.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "display/plotter.h"
#include "graph_fixture.h"
#include "support/delivery_on.h"
#include "support/event_loop.h"
#include "ui/colors.h"

namespace lotrix {
namespace {

using testing::processEventsUntil;
using testing::addValues;
using testing::graphSettings;

class PaintCounter : public QObject {
 public:
  std::atomic<int> paints{0};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

class GraphThreads : public testing::DeliveryOn {};

TEST_F(GraphThreads, AppendsFromTwoThreadsWhileTheGuiThreadPaints) {
  QWidget parent;
  parent.resize(904, 511);
  THIPlotter graph(&parent, graphSettings());
  THIPlotLines shared({.color = rgbColor(255, 0, 0)});
  THIPlotLines own1({.color = rgbColor(0, 0, 255)});
  THIPlotLines own2({.color = rgbColor(255, 0, 255)});
  graph.attach(shared);
  graph.attach(own1);
  graph.attach(own2);
  parent.show();

  // Each thread appends until the GUI thread has painted a number of times
  // while they run, and at least kMinimum times.
  constexpr int kMinimum = 2000;
  constexpr int kPaints = 30;
  std::atomic<int> paints{0};
  std::atomic<int> finished{0};
  const auto feed = [&](THIPlotLines& own) {
    for (int i = 0; i < kMinimum || paints.load() < kPaints; ++i) {
      addValues(shared, {static_cast<double>(i % 350)});
      addValues(own, {static_cast<double>(i % 200)});
    }
    ++finished;
  };
  std::thread first(feed, std::ref(own1));
  std::thread second(feed, std::ref(own2));
  // Paints queued by the lines, forced ones and direct renders.
  EXPECT_TRUE(processEventsUntil([&] {
    (void)graph.render();
    graph.widget()->repaint();
    ++paints;
    return finished.load() == 2;
  }));
  first.join();
  second.join();

  EXPECT_GE(own1.count(), static_cast<std::size_t>(kMinimum));
  EXPECT_GE(own2.count(), static_cast<std::size_t>(kMinimum));
  EXPECT_EQ(shared.count(), own1.count() + own2.count());
  // Every append got its own number: the stored ones are 0 .. 1001 in order.
  const std::vector<PlotSample> kept = shared.samples();
  ASSERT_EQ(kept.size(), 1002u);
  for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i].x, static_cast<double>(i));
}

// Fresh starts from the thread of the records, between its appends, while
// the GUI thread paints: each start numbers from 0 again.
TEST_F(GraphThreads, FreshStartsFromAnotherThreadWhileTheGuiThreadPaints) {
  QWidget parent;
  parent.resize(904, 511);
  THIPlotter graph(&parent, graphSettings());
  THIPlotLines line({.color = 255});
  graph.attach(line);
  parent.show();
  std::atomic<bool> done{false};
  std::thread records([&] {
    for (int run = 0; run < 200; ++run) {
      call(graph.doClear);
      for (int i = 0; i < 1 + run * 7 % 1200; ++i) addValues(line, {static_cast<double>(i % 350)});
    }
    done = true;
  });
  EXPECT_TRUE(processEventsUntil([&] {
    graph.widget()->repaint();
    return done.load();
  }));
  records.join();
  QCoreApplication::processEvents();
  // The last run: 1 + 199 * 7 % 1200 = 194 samples.
  EXPECT_EQ(line.count(), 194u);
  const std::vector<PlotSample> kept = line.samples();
  ASSERT_EQ(kept.size(), 194u);
  for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i].x, static_cast<double>(i));
  EXPECT_EQ(graph.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(5, 5, 508, 501),
            graph.render().copy(0, 0, 508, 501));
}

TEST_F(GraphThreads, AnAppendOnAnotherThreadRepaintsTheWindow) {
  QWidget parent;
  parent.resize(904, 511);
  THIPlotter graph(&parent, graphSettings());
  THIPlotLines line({.color = rgbColor(255, 0, 0)});
  graph.attach(line);
  parent.show();
  PaintCounter counter;
  graph.widget()->installEventFilter(&counter);
  // Let the first paint of the shown window pass.
  ASSERT_TRUE(processEventsUntil([&] { return counter.paints.load() > 0; }));
  QCoreApplication::processEvents();
  const int before = counter.paints.load();

  // Two samples: a segment (a first sample alone changes no pixel).
  std::thread worker([&] { addValues(line, {100.0, 200.0}); });
  worker.join();
  EXPECT_TRUE(processEventsUntil([&] { return counter.paints.load() > before; }));
  graph.widget()->removeEventFilter(&counter);
}

}  // namespace
}  // namespace lotrix
