/*
 * Checks in what order linked handlers run, what data each of them gets, and when delivery and
 * reading are allowed at all. Probes write to a shared log, so the sequence of entries tells
 * whether the next link ran inside a handler or after it returned. The Dispatch tests run on the
 * DeliveryOn fixture, while the switch test resets Delivery itself and takes it through the
 * start-up step. The remaining tests cover links that are refused while the network is built and
 * the order of fallbacks when an integer is read.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/delivery.h"
#include "core/do_data.h"
#include "core/hub.h"
#include "core/points.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

// Records every value it receives under its name; can pass values on by
// forwarding and can re-fire into a nested chain.
class Probe : NonCopyable {
 public:
  // The log is held by reference and shared between probes, which puts their entries in one order;
  // it must outlive them.
  Probe(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

  // Both inputs are bound to this object, so a copied probe would carry inputs that lead back to
  // the original; NonCopyable rules that out.
  Input doRecord = input<&Probe::record>(this);
  Input doPassOn = input<&Probe::passOn>(this);
  Event onOut;

 private:
  // fire() runs the whole chain behind onOut before it returns, so the end entry comes after
  // everything logged downstream.
  void record(TData& d) {
    log_.push_back(name_ + ":" + d.toStr());
    onOut.fire(d);
    log_.push_back(name_ + ":end");
  }
  // forward() leaves the next link to run once this handler has returned, so the returned entry
  // comes before anything logged downstream.
  void passOn(TData& d) {
    log_.push_back(name_ + ":" + d.toStr());
    onOut.forward(d);
    log_.push_back(name_ + ":returned");
  }

  std::string name_;
  std::vector<std::string>& log_;
};

using Dispatch = testing::DeliveryOn;

TEST_F(Dispatch, NestedHubsRunDepthFirstEachOutputAfterThePreviousChain) {
  std::vector<std::string> log;
  THIHub outer(2), inner(2);
  Probe a("a", log), b("b", log), c("c", log);
  // The value goes from outer output 0 through the whole inner hub, a and then b, before outer
  // output 1 reaches c.
  connect(outer.out(0), inner.doEvent);
  connect(inner.out(0), a.doRecord);
  connect(inner.out(1), b.doRecord);
  connect(outer.out(1), c.doRecord);

  call(outer.doEvent, TData("v"));

  EXPECT_EQ(log, (std::vector<std::string>{"a:v", "a:end", "b:v", "b:end", "c:v", "c:end"}));
}

TEST_F(Dispatch, HubGivesEachOutputItsOwnCopy) {
  class Mutator : NonCopyable {
   public:
    Input doIt = input<&Mutator::it>(this);
    std::string seen;

   private:
    void it(TData& d) {
      seen = d.toStr();
      // Overwrites the argument on purpose: if the hub handed one object to both outputs, the
      // second mutator would see the changed text.
      d = TData("changed");
    }
  } first, second;
  THIHub hub(2);
  connect(hub.out(0), first.doIt);
  connect(hub.out(1), second.doIt);

  call(hub.doEvent, TData("original"));

  EXPECT_EQ(first.seen, "original");
  EXPECT_EQ(second.seen, "original");
}

// Two forwarding probes in a row show that handlers do not nest: p1 has returned before p2 starts,
// and p2 before the sink. With fire() in their place, the entry of p1's return would come last.
TEST_F(Dispatch, ForwardingRunsTheNextLinkAfterTheHandlerReturned) {
  std::vector<std::string> log;
  Probe pass1("p1", log), pass2("p2", log), sink("sink", log);
  connect(pass1.onOut, pass2.doPassOn);
  connect(pass2.onOut, sink.doRecord);

  call(pass1.doPassOn, TData("x"));

  EXPECT_EQ(log, (std::vector<std::string>{"p1:x", "p1:returned", "p2:x", "p2:returned", "sink:x",
                                           "sink:end"}));
}

TEST_F(Dispatch, DoDataEmitsItsFixedValueByForwarding) {
  std::vector<std::string> log;
  THIDoData fixed(TData(100));
  Probe sink("sink", log);
  connect(fixed.onEventData, sink.doRecord);
  THIHub hub(2);
  Probe after("after", log);
  connect(hub.out(0), fixed.doData);
  connect(hub.out(1), after.doRecord);

  call(hub.doEvent, TData("ignored"));

  // The incoming text is dropped in favour of the fixed 100. The sink's entries come before those
  // of output 1, so a forwarded value is delivered before the hub moves on to its next output.
  EXPECT_EQ(log, (std::vector<std::string>{"sink:100", "sink:end", "after:ignored", "after:end"}));
}

TEST_F(Dispatch, UnlinkedEventAndForwardToNothingDoNothing) {
  std::vector<std::string> log;
  Probe lonely("l", log);
  call(lonely.doRecord, TData(1));
  call(lonely.doPassOn, TData(2));
  EXPECT_EQ(log, (std::vector<std::string>{"l:1", "l:end", "l:2", "l:returned"}));
}

// Written without the DeliveryOn fixture, because the state before start-up is itself under test.
TEST(DeliverySwitch, NothingIsDeliveredOrReadBeforeTheStartUpStep) {
  Delivery::reset();
  std::vector<std::string> log;
  Probe sink("sink", log);
  THIHub hub(1);
  connect(hub.out(0), sink.doRecord);
  THIDoData source(TData(7));
  DataPoint point;
  connect(point, DataSource{[](void*, TData& out, std::uint16_t) { out = TData(9); }, nullptr, 0});

  call(hub.doEvent, TData("early"));
  // A known text in the target shows that a refused read leaves it as it was.
  TData kept("before");
  EXPECT_FALSE(point.read(kept));
  EXPECT_EQ(kept.toStr(), "before");
  EXPECT_TRUE(log.empty());

  std::vector<std::string> order;
  Delivery::registerStartHandler([&] { order.push_back("first"); });
  // This handler sends an event from within start-up, so delivery must already be on when the
  // handlers run.
  Delivery::registerStartHandler([&] {
    order.push_back("second");
    call(hub.doEvent, TData("on start"));
  });
  EXPECT_TRUE(order.empty());
  Delivery::startUp();

  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(log, (std::vector<std::string>{"sink:on start", "sink:end"}));
  EXPECT_TRUE(point.read(kept));
  EXPECT_EQ(kept.toInt(), 9);

  // A handler registered after the start-up step runs when its build finishes.
  Delivery::registerStartHandler([&] { order.push_back("late"); });
  // Still two entries: registering alone does not run the late handler, finishBuild() does.
  EXPECT_EQ(order.size(), 2u);
  Delivery::finishBuild();
  EXPECT_EQ(order.back(), "late");
  // The switch is shared by the whole program, so it is put back to the state before start-up for
  // the tests that follow.
  Delivery::reset();
}

TEST(Links, MissingPointsAndDoubleLinksFailWhenTheNetworkIsBuilt) {
  THIHub hub(2);
  std::vector<std::string> log;
  Probe a("a", log), b("b", log);
  // Outputs are numbered from 0, so a hub of two has outputs 0 and 1.
  EXPECT_THROW(hub.out(2), std::out_of_range);
  connect(hub.out(0), a.doRecord);
  // An event point takes one link; to reach several inputs it needs a hub between.
  EXPECT_THROW(connect(hub.out(0), b.doRecord), std::logic_error);
  EXPECT_THROW(connect(a.onOut, Input{}), std::logic_error);
  DataPoint point;
  EXPECT_THROW(connect(point, DataSource{}), std::logic_error);
}

// An element that reads an integer the way elements read their values.
class Reader : NonCopyable {
 public:
  explicit Reader(std::int32_t setting) : setting_(setting) {}
  DataPoint dataValue;
  std::vector<std::int32_t> got;
  // The second read shows whether the first one used up a value of the event: an event of 8 gives
  // 8 and then 0, one of 4 and 5 gives 4 and then 5.
  void readTwice(TData& event) {
    got.push_back(readInt(dataValue, event, setting_));
    got.push_back(readInt(dataValue, event, setting_));
  }

 private:
  std::int32_t setting_;
};

TEST_F(Dispatch, DataPointReadingFallsBackToSettingThenToTheEventsValues) {
  struct Case {
    const char* what;
    bool linked;
    TData answer;
    std::int32_t setting;
    TData event;
    std::vector<std::int32_t> expected;
  };
  TData multi(4);
  multi.append(TData(5));
  // A setting of 0 counts as not set and lets the event's values through; any of the settings of 3
  // here wins over the event.
  const Case cases[] = {
      {"linked answer wins", true, TData("12"), 3, TData(1), {12, 12}},
      {"no-value answer falls back to the setting", true, TData::noValue(), 3, TData(1), {3, 3}},
      {"unlinked, non-zero setting", false, {}, 3, TData(1), {3, 3}},
      {"zero setting, empty event", false, {}, 0, TData(), {0, 0}},
      {"zero setting: the event's value, then nothing", false, {}, 0, TData(8), {8, 0}},
      {"zero setting: a multi-value moves on", false, {}, 0, multi, {4, 5}},
  };
  for (const auto& c : cases) {
    Reader reader(c.setting);
    // The cases are const, while the source takes a plain void pointer, so it gets a local copy
    // that lives until the reads are done.
    TData answer = c.answer;
    if (c.linked) {
      connect(reader.dataValue,
              DataSource{[](void* t, TData& out, std::uint16_t) { out = *static_cast<TData*>(t); },
                         &answer, 0});
    }
    // Reading takes values off the event, hence a copy.
    TData event = c.event;
    reader.readTwice(event);
    EXPECT_EQ(reader.got, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace lotrix
