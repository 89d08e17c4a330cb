#include "app/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/delivery.h"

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

class MainContainer : public ::testing::Test {
 protected:
  void SetUp() override { Delivery::reset(); }
  void TearDown() override { Delivery::reset(); }
};

TEST_F(MainContainer, OpensTheDesignedWindowAtStartUp) {
  TClassMainForm_2497AB0 form;
  QWidget* window = form.mainForm.widget();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Lotrix V1.0"));
  EXPECT_EQ(window->size(), QSize(904, 511));
  EXPECT_EQ(window->minimumSize(), QSize(904, 511));
  EXPECT_EQ(QCoreApplication::applicationName(),
            QString::fromUtf8("Программа для мониторинга контроллера Lotrix"));
  QApplication::processEvents();
  EXPECT_FALSE(window->isVisible());

  Delivery::startUp();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(0, 0));
  window->resize(640, 480);
  EXPECT_EQ(window->size(), QSize(904, 511));
}

// The outputs that the elements joining later will take are open still; the
// probes stand in for those elements.
TEST_F(MainContainer, DeliversNothingBeforeStartUpThenRunsTheStartUpHubInOrder) {
  TClassMainForm_2497AB0 form;
  std::vector<std::string> log;
  const QWidget* window = form.mainForm.widget();
  LogProbe portClose("port close", log, window);
  LogProbe discovery("discovery", log, window);
  LogProbe portOpen("port open", log, window);
  LogProbe portRead("port read", log, window);
  LogProbe workerStop("worker stop", log, window);
  LogProbe timerStop("timer stop", log, window);
  LogProbe assemblerClear("assembler clear", log, window);
  connect(form.startupHub.out(0), portClose.doLog);
  connect(form.startupHub.out(1), discovery.doLog);
  connect(form.workerHub.out(0), portOpen.doLog);
  connect(form.readRequest.onEventData, portRead.doLog);
  connect(form.shutdownHub.out(0), workerStop.doLog);
  connect(form.shutdownHub.out(1), timerStop.doLog);
  connect(form.shutdownHub.out(2), assemblerClear.doLog);

  form.mainForm.onStart.fire();
  call(form.workerHub.doEvent, TData("x"));
  form.application.onEvent.fire();
  EXPECT_TRUE(log.empty());

  Delivery::startUp();
  EXPECT_EQ(log, (std::vector<std::string>{"port close ", "discovery "}));

  log.clear();
  call(form.workerHub.doEvent, TData("x"));
  EXPECT_EQ(log, (std::vector<std::string>{"port open x shown", "port read 100 shown"}));

  log.clear();
  form.application.onEvent.fire();
  EXPECT_EQ(log, (std::vector<std::string>{"worker stop  shown", "timer stop  shown",
                                           "assembler clear  shown"}));
}

TEST_F(MainContainer, ElementsAreReleasedInTheReverseOrderOfTheirCreation) {
  // Members are built in declaration order and released in the reverse one;
  // members with the same access lie at rising addresses in that order.
  TClassMainForm_2497AB0 form;
  const std::vector<const void*> creationOrder = {
      &form.edit,       &form.mainForm,   &form.workerHub,   &form.readRequest,
      &form.startupHub, &form.sizeLimits, &form.application, &form.shutdownHub,
  };
  EXPECT_TRUE(std::is_sorted(creationOrder.begin(), creationOrder.end(),
                             [](const void* a, const void* b) {
                               return reinterpret_cast<std::uintptr_t>(a) <
                                      reinterpret_cast<std::uintptr_t>(b);
                             }));
}

}  // namespace
}  // namespace lotrix
