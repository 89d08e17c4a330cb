#include "protocol/stop_guard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/failure_report.h"
#include "event_log.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

// In °C. The cases step across it with 259.9, 260 and 261, and the expected report texts quote it.
constexpr int kLimit = 260;

// Normalised records: of a running process, between runs, and one that line
// noise has damaged (its firmware field lost), each with the thermocouple's
// value.
std::string running(const std::string& t) { return "WK=35VP=1.2RL=150hG=0SrSR=1WP=3WT=" + t + "GSO=1SN=40END"; }
// Carries no "O=1", the process flag of a running record, so even idle("300") must not send a
// stop.
std::string idle(const std::string& t) { return "WK=0VP=1.2RL=40hG=0SrSR=0WP=3WT=" + t + "GSSN=0END"; }
// Keeps the flag and a thermocouple value; only the lost "VP=" field tells it from a running
// record. The guard has to pass over it without breaking a pair it has begun to count.
std::string damaged(const std::string& t) { return "WK=35RL=150hG=0SrSR=1WP=3WT=" + t + "GSO=1SN=40END"; }

// The serial port's part: takes the command and answers with the count
// written, or with nothing (a closed port writes nothing and fires nothing).
class PortStandIn : NonCopyable {
 public:
  Input doWrite = input<&PortStandIn::write>(this, "doWrite");
  Event onWrite{"onWrite"};
  // The command "S" is one byte, so 1 means that the stop went out, 0 that nothing was written,
  // and an empty answer that no count comes back at all.
  std::optional<std::int32_t> answer = 1;
  std::vector<std::string> written;

 private:
  void write(TData& data) {
    written.push_back(data.toStr());
    if (answer) onWrite.fire(TData(*answer));
  }
};

// The reports the guard tells.
class Told : NonCopyable {
 public:
  Input doReport = input<&Told::report>(this, "doReport");
  std::vector<FailureReport> reports;

 private:
  void report(TData& data) { reports.push_back(FailureReport::fromData(data).value()); }
};

// "1" for a run's first stop, "2" for "(2 из 3)", and so on; "c" after it
// when it says the limit was passed at connect.
std::string stopOf(const FailureReport& told) {
  // A first stop's headline has no bracket and gives "1"; "СТОП отправлен снова (2 из 3)" gives
  // the character after the bracket, "2". One character is enough because a run gets at most 3
  // stops.
  const std::size_t open = told.headline.find('(');
  std::string number = open == std::string::npos ? "1" : told.headline.substr(open + 1, 1);
  return number + (told.line.ends_with("already at connect") ? "c" : "");
}

class Guarding : public testing::DeliveryOn {
 protected:
  // The wiring must be complete before the first record: without the way back from port.onWrite to
  // guard.doWritten a stop would be sent but not told.
  explicit Guarding(int limit = kLimit) : guard(limit) {
    connect(guard.onStop, port.doWrite);
    connect(port.onWrite, guard.doWritten);
    connect(guard.onTold, told.doReport);
    connect(guard.onStatus, status.tagged("status"));
  }

  // Feeds `steps` (record texts, or "reset") and returns, for each stop
  // told, "<step>:<its number>", with "c" when it was at connect.
  std::vector<std::string> stopsIn(const std::vector<std::string>& steps) {
    std::vector<std::string> stops;
    for (int n = 0; n < static_cast<int>(steps.size()); ++n) {
      // A reset uses up a step number but yields no entry, so in {"reset", r270, r270} the second
      // hot record is step 2.
      if (steps[n] == "reset") {
        call(guard.doReset);
        continue;
      }
      call(guard.doRecord, TData(steps[n]));
      for (const FailureReport& report : told.reports) stops.push_back(std::to_string(n) + ":" + stopOf(report));
      // Cleared after each record, so that a report is booked under the step that caused it and
      // not listed again at the next one.
      told.reports.clear();
    }
    return stops;
  }

  PortStandIn port;
  StopGuard guard;
  Told told;
  testing::EventLog status;
};

// The second hot record in a row sends the stop: with 200, 260, 261 that is step 2. While the
// process keeps running, the next stops follow two records apart whatever the temperature, at
// steps 4 and 6, and then no more. Three records without the flag end the run, and the count
// starts again at 1. The "c" appears when the first record after a reset is already hot.
TEST_F(Guarding, TwoWholeRecordsOfARunningProcessAtOrAboveTheLimitSendTheStop) {
  const std::string r200 = running("200"), r270 = running("270");
  const struct {
    const char* what;
    std::vector<std::string> steps;
    std::vector<std::string> stops;
  } cases[] = {
      {"a single spike sends nothing", {r200, r270, r200, r270, r200}, {}},
      {"at and above", {r200, running("260"), running("261"), r200}, {"2:1"}},
      {"just below does not count", {r200, running("259.9"), r270, r200}, {}},
      {"a damaged record neither counts nor breaks the pair", {r200, r270, damaged("270"), r270}, {"3:1"}},
      {"a damaged spike counts for nothing", {r200, damaged("300"), r270, r200}, {}},
      {"a thermocouple that is not a number counts for nothing",
       {r200, r270, running("2x70"), r200, running("27 0"), running(""), r200}, {}},
      {"records without the process flag send nothing", {idle("300"), idle("300"), idle("300")}, {}},
      {"a record without the flag within a run breaks the pair", {r200, r270, idle("270"), r270, r200}, {}},
      {"a process that keeps running gets at most 3",
       {r200, r270, r270, r270, r200, r200, r200, r200, r200, r200}, {"2:1", "4:2", "6:3"}},
      {"one that stops after the first gets no more", {r200, r270, r270, idle("250"), idle("240"), idle("230"), idle("220")},
       {"2:1"}},
      {"a new run counts from its start",
       {r200, r270, r270, r270, r270, r270, r270, idle("100"), idle("100"), idle("100"), r270, r270},
       {"2:1", "4:2", "6:3", "11:1"}},
      {"a new stream breaks the pair", {r200, r270, "reset", r270, r200}, {}},
      {"a limit below the temperature at connect is honoured", {"reset", r270, r270}, {"2:1c"}},
      {"after a reset too", {r200, r200, "reset", idle("30"), r270, r270}, {"5:1"}},
  };
  for (const auto& c : cases) {
    // Without this a run left going by one case would carry its pair and its stop count into the
    // next.
    call(guard.doReset);
    EXPECT_EQ(stopsIn(c.steps), c.stops) << c.what;
  }
}

TEST_F(Guarding, EachStopThatWentOutIsToldAndTheNextRunClearsTheStatus) {
  // 262 and 263 make the pair, and the status quotes the second of them. 258 is below the limit,
  // but the process still runs two records after the stop, so the stop is repeated.
  EXPECT_EQ(stopsIn({running("200"), running("262"), running("263"), running("264"), running("258")}),
            (std::vector<std::string>{"2:1", "4:2"}));
  EXPECT_EQ(port.written, (std::vector<std::string>{"S", "S"}));
  EXPECT_EQ(status.take(), (std::vector<std::string>{"status:СТОП отправлен: термопара 263 °C ≥ 260 °C",
                                                     "status:СТОП отправлен снова (2 из 3): процесс не "
                                                     "остановился, термопара 258 °C"}));
  // Three records without the flag end the run; the next one's start
  // clears the line.
  stopsIn({idle("200"), idle("200"), idle("200")});
  EXPECT_EQ(status.take(), std::vector<std::string>{});
  // 100 °C is far below the limit: the start of the run alone clears the line, by sending an empty
  // status.
  stopsIn({running("100")});
  EXPECT_EQ(status.take(), std::vector<std::string>{"status:"});
}

TEST_F(Guarding, AStopThatDidNotGoOutIsNotTold) {
  // In both rounds the "S" does reach the port, so the missing report comes from the missing
  // confirmation, not from a stop that was never sent.
  for (const std::optional<std::int32_t> answer : {std::optional<std::int32_t>(0), std::optional<std::int32_t>()}) {
    port.answer = answer;
    port.written.clear();
    call(guard.doReset);
    EXPECT_EQ(stopsIn({running("270"), running("270")}), std::vector<std::string>{});
    EXPECT_EQ(port.written, std::vector<std::string>{"S"});
    EXPECT_EQ(status.take(), std::vector<std::string>{});
  }
  // A count written for another thread's write (the button's) is not the
  // guard's.
  port.answer.reset();
  call(guard.doReset);
  std::thread button([&] { call(guard.doWritten, TData(std::int32_t{1})); });
  // Joining here puts the foreign count before the records. The guard's own stop then gets no
  // answer, so a report could only come from counting that foreign 1.
  button.join();
  EXPECT_EQ(stopsIn({running("270"), running("270")}), std::vector<std::string>{});
}

TEST(StopGuardReport, SaysWhatWasSentInBothLanguages) {
  // The braces hold the stop's number in its run, the thermocouple's text and whether the limit
  // was already passed at connect.
  const FailureReport first = StopGuard::report({1, "262", false}, 260);
  EXPECT_EQ(first.connection, 0);
  EXPECT_EQ(first.headline, "СТОП отправлен: термопара 262 °C ≥ 260 °C");
  EXPECT_EQ(first.line,
            "stop sent by --stop-above 260: thermocouple 262 °C >= 260 °C in two records in a row while the process ran");
  const FailureReport atConnect = StopGuard::report({1, "300", true}, 260);
  EXPECT_TRUE(atConnect.line.ends_with("; it was above the limit already at connect")) << atConnect.line;
  EXPECT_NE(atConnect.detail.find("уже при подключении"), std::string::npos) << atConnect.detail;
  // A repeat gives its number and leaves out the comparison with the limit, which need not hold
  // any more: 255 is below 260.
  EXPECT_EQ(StopGuard::report({3, "255", false}, 260).line,
            "stop sent again (3 of 3) by --stop-above 260: the process still runs, thermocouple 255 °C");
}

class Unarmed : public Guarding {
 protected:
  // A limit of 0 switches the guard off; it is not a threshold of 0 °C.
  Unarmed() : Guarding(0) {}
};

TEST_F(Unarmed, WithoutALimitNothingIsEverSent) {
  // With the limit of 260 these records would bring stops, so the empty result is due to the
  // missing limit alone.
  std::vector<std::string> hot(20, running("350"));
  EXPECT_EQ(stopsIn(hot), std::vector<std::string>{});
  EXPECT_TRUE(port.written.empty());
}

}  // namespace
}  // namespace lotrix
