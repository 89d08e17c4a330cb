/*
 * Checks how THIMT_MultiData spreads a multi-part value over numbered outputs and how THISwitch
 * moves between its two states. Both are driven through their inputs while loggers append to one
 * shared list, so the order of entries in that list is the order of the events across all outputs.
 * The switch tests also read getValue and getState, which shows that the stored state agrees with
 * what the events carried.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/cp1251.h"
#include "elements/mt_multi_data.h"
#include "elements/switch.h"
#include "probes.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using testing::readFrom;
using testing::Sink;
using MultiData = testing::DeliveryOn;
using Switch = testing::DeliveryOn;

// Appends "<tag>:<value as text>" to a shared log, or "<tag>(nothing)".
class Logger : NonCopyable {
 public:
  // The log is held by reference and has to outlive the logger. Several loggers can share one log,
  // and the tag then tells which event wrote an entry.
  Logger(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  Input doLog = input<&Logger::add>(this);

 private:
  void add(TData& d) { log_.push_back(tag_ + (d.isNull() ? "(nothing)" : ":" + d.toStr())); }
  std::vector<std::string>& log_;
  std::string tag_;
};

// Links the parts into one multi-part value, in order, with the first part as its head. At least
// one part is required, because front() on an empty vector is undefined.
TData chain(std::vector<TData> parts) {
  TData head = parts.front();
  for (std::size_t i = 1; i < parts.size(); ++i) head.append(parts[i]);
  return head;
}

TEST_F(MultiData, FiresEachPartAloneOnItsOutputInOrder) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    TData value;
    V expected;
  };
  const Case cases[] = {
      {"one part per output", chain({TData("name"), TData(12), TData(2.5)}), {"0:name", "1:12", "2:2.5"}},
      {"an empty part keeps its place", chain({TData(), TData("USB")}), {"0(nothing)", "1:USB"}},
      {"parts past the last output are dropped", chain({TData("a"), TData("b"), TData("c"), TData("d")}),
       {"0:a", "1:b", "2:c"}},
      {"outputs past the last part stay silent", chain({TData("a"), TData("b")}), {"0:a", "1:b"}},
      {"a plain value is one part", TData("plain"), {"0:plain"}},
      {"nothing at all is one empty part", TData(), {"0(nothing)"}},
  };
  // Picker, log and loggers are new for each case, so an output that stays silent cannot show an
  // entry from the case before.
  for (const Case& c : cases) {
    THIMT_MultiData picker(3);
    std::vector<std::string> log;
    Logger first(log, "0"), second(log, "1"), third(log, "2");
    connect(picker.out(0), first.doLog);
    connect(picker.out(1), second.doLog);
    connect(picker.out(2), third.doLog);
    TData value = c.value;
    call(picker.doData, value);
    EXPECT_EQ(log, c.expected) << c.what;
  }
}

TEST_F(MultiData, PartsCarryNoFollowingPartsAndUnlinkedOutputsDoNothing) {
  THIMT_MultiData picker(3);
  Sink last;
  connect(picker.out(2), last.doTake);  // outputs 0 and 1 unlinked

  call(picker.doData, chain({TData("a"), TData("b"), TData("c"), TData("d")}));

  ASSERT_EQ(last.values.size(), 1u);
  EXPECT_EQ(last.values[0].sdata, "c");
  // Part c was followed by d in the value sent. The output has to cut that link, or a receiver
  // with two open points could pick up d as well.
  EXPECT_EQ(last.values[0].nextPart(), nullptr);
}

// Outputs are numbered from 0, so a picker of two accepts 0 and 1, and 2 is the first number
// refused.
TEST_F(MultiData, OutputPastTheLastIsRejectedWhenTheNetworkIsBuilt) {
  THIMT_MultiData picker(2);
  EXPECT_NO_THROW(picker.out(1));
  EXPECT_THROW(picker.out(2), std::out_of_range);
}

// The connection switch with its design values, every event logged.
class ConnectionSwitch : public testing::DeliveryOn {
 protected:
  // The base fixture is set up first, then the loggers are linked, so every test body starts with
  // all three events recorded.
  void SetUp() override {
    DeliveryOn::SetUp();
    connect(connection.onSwitch, switched.doLog);
    connect(connection.onOn, on.doLog);
    connect(connection.onOff, off.doLog);
  }
  // Reading through a data point fires no event, so these helpers can be used between log checks.
  std::string value() { return readFrom(connection.getValue).toStr(); }
  std::int32_t state() { return readFrom(connection.getState).toInt(); }

  const std::string kConnect{"Подключить"_cp};
  const std::string kDisconnect{"Отключить"_cp};
  // The value names the action a press would take: state 0 holds the text for connecting and state
  // 1 the text for disconnecting.
  THISwitch connection{{.off = TData("Подключить"_cp), .on = TData("Отключить"_cp)}};
  // The log is declared before the loggers because members are built in declaration order and the
  // loggers bind to it.
  std::vector<std::string> log;
  Logger switched{log, "switch"}, on{log, "on"}, off{log, "off"};
};

TEST_F(ConnectionSwitch, StartsInStateZeroWithItsValue) {
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(value(), kConnect);
  EXPECT_TRUE(log.empty());
}

TEST_F(ConnectionSwitch, ToggleFiresSwitchFirstThenTheEventOfTheStateEntered) {
  // The incoming value has no effect: both events carry the value of the state just entered.
  call(connection.doSwitch, TData("ignored"));
  EXPECT_EQ(log, (std::vector<std::string>{"switch:" + kDisconnect, "on:" + kDisconnect}));

  log.clear();
  call(connection.doSwitch);
  EXPECT_EQ(log, (std::vector<std::string>{"switch:" + kConnect, "off:" + kConnect}));
}

TEST_F(Switch, OnSwitchChainFinishesBeforeOnOnAndSeesTheNewState) {
  THISwitch connection({.off = TData(0), .on = TData(1)});
  std::vector<std::string> log;
  // onSwitch's chain reads the switch's value while it runs.
  class ValueReader : NonCopyable {
   public:
    explicit ValueReader(std::vector<std::string>& log) : log_(log) {}
    Input doRead = input<&ValueReader::read>(this);
    DataPoint dataValue;

   private:
    void read(TData&) {
      TData v;
      // This runs inside the onSwitch event. Reading 1 here proves that the state changes before
      // onSwitch fires, and the log order proves that onOn waits until this chain has returned.
      dataValue.read(v);
      log_.push_back("read:" + v.toStr());
    }
    std::vector<std::string>& log_;
  } reader(log);
  Logger on(log, "on");
  connect(reader.dataValue, connection.getValue);
  connect(connection.onSwitch, reader.doRead);
  connect(connection.onOn, on.doLog);

  call(connection.doSwitch);
  EXPECT_EQ(log, (std::vector<std::string>{"read:1", "on:1"}));
}

TEST_F(ConnectionSwitch, OddPressesLeaveItConnectedEvenPressesDisconnected) {
  for (int presses = 1; presses <= 5; ++presses) {
    call(connection.doSwitch);
    // The switch starts in state 0, so press 1 enters state 1, press 2 returns to 0, and press 5
    // ends in state 1 with ten log entries.
    const bool connected = presses % 2 == 1;
    EXPECT_EQ(state(), connected ? 1 : 0) << presses;
    EXPECT_EQ(value(), connected ? kDisconnect : kConnect) << presses;
  }
  // Each press: one onSwitch and exactly one of onOn/onOff, alternating.
  const std::vector<std::string> expected{
      "switch:" + kDisconnect, "on:" + kDisconnect, "switch:" + kConnect, "off:" + kConnect,
      "switch:" + kDisconnect, "on:" + kDisconnect, "switch:" + kConnect, "off:" + kConnect,
      "switch:" + kDisconnect, "on:" + kDisconnect,
  };
  EXPECT_EQ(log, expected);
}

TEST_F(ConnectionSwitch, ResetLeavesStateOneWithItsEventsAndIsSilentInStateZero) {
  // In state 0 there is nothing to leave, so no event fires. From state 1 a reset logs the same
  // pair as a toggle back would.
  call(connection.doReset);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(state(), 0);

  call(connection.doSwitch);
  log.clear();
  call(connection.doReset);
  EXPECT_EQ(log, (std::vector<std::string>{"switch:" + kConnect, "off:" + kConnect}));
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(value(), kConnect);
}

}  // namespace
}  // namespace lotrix
