/*
 * Checks containers that hide a small inner network behind numbered inputs, outputs and data
 * points. The probe container links its inner edge in its constructor; an event given to the
 * wrapper enters through that edge, passes the inner hub and leaves by the wrapper's output of the
 * same number as the edge's. Further tests check that a wrong point number or a second link fails
 * while the network is built, with a message that names the source line. The last one follows an
 * instance from creation to release through a shared log.
 */
#include "core/multi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

class Recorder : NonCopyable {
 public:
  // Without a log the recorder keeps its values in seen alone; a log, if given, must outlive it.
  explicit Recorder(std::vector<std::string>* log = nullptr) : log_(log) {}
  Input doRecord = input<&Recorder::record>(this);
  std::vector<std::string> seen;

 private:
  void record(TData& d) {
    seen.push_back(d.toStr());
    // The text is fixed because TClassProbe links its recorder to input 1.
    if (log_) log_->push_back("input 1: " + d.toStr());
  }
  std::vector<std::string>* log_;
};

class Constant : NonCopyable {
 public:
  DataSource getValue = source<&Constant::value>(this);

 private:
  void value(TData& out) { out = TData("inner"); }
};

// Input 0 goes out through output 1 with a tag, input 1 is recorded inside;
// data point 0 answers from inside, data point 1 has no inner link.
template <class Edit>
class TClassProbe : public TClassMultiBase {
 public:
  // C++ constructs the base before the member edit, so the base's constructor must not use edit
  // yet; the links are made in the body, when all members exist.
  explicit TClassProbe(std::vector<std::string>* released = nullptr)
      : TClassMultiBase(edit), inside(released), released_(released) {
    connect(edit.in(0), hub.doEvent);
    connect(hub.out(0), edit.out(1));
    connect(edit.in(1), inside.doRecord);
    connect(edit.data(0), constant.getValue);
  }
  // The body runs before the members are destroyed, so number() can still ask edit.
  ~TClassProbe() {
    if (released_) released_->push_back("released " + std::to_string(number()));
  }
  std::size_t number() const {
    // THIEditMulti is never asked for an instance number: the branch is discarded for it at
    // compile time, and the answer is 0.
    if constexpr (std::is_same_v<Edit, THIEditMultiEx>) return edit.instanceNumber();
    return 0;
  }

  Edit edit{2, 2, 2};
  THIHub hub{1};
  Recorder inside;
  Constant constant;

 private:
  std::vector<std::string>* released_;
};

using Containers = testing::DeliveryOn;

TEST_F(Containers, WrapperMapsInputsOutputsAndDataPointsByNumber) {
  THIMultiElement<TClassProbe<THIEditMulti>> wrapper;
  Recorder out0, out1;
  connect(wrapper.out(0), out0.doRecord);
  connect(wrapper.out(1), out1.doRecord);

  call(wrapper.in(0), TData("a"));
  call(wrapper.in(1), TData("b"));

  // Nothing inside leads to output 0, so the event from input 0 must show up at output 1 alone.
  EXPECT_TRUE(out0.seen.empty());
  EXPECT_EQ(out1.seen, std::vector<std::string>{"a"});
  EXPECT_EQ(wrapper.inner().inside.seen, std::vector<std::string>{"b"});

  DataPoint linked, unlinked;
  connect(linked, wrapper.data(0));
  connect(unlinked, wrapper.data(1));
  TData value("untouched");
  ASSERT_TRUE(linked.read(value));
  EXPECT_EQ(value.toStr(), "inner");
  EXPECT_FALSE(unlinked.read(value));
  // The value of the earlier read is still there: a read without an inner link reports false and
  // writes nothing.
  EXPECT_EQ(value.toStr(), "inner");

  // Read with a fallback, the no-value answer gives the reader's setting.
  TData event(5);
  // The setting of 3 is not zero, so it wins over the event's 5.
  EXPECT_EQ(readInt(unlinked, event, 3), 3);
}

TEST_F(Containers, PointsPastTheContainersShapeFailAtBuildTime) {
  THIMultiElement<TClassProbe<THIEditMulti>> wrapper;
  EXPECT_THROW(wrapper.in(2), std::out_of_range);
  EXPECT_THROW(wrapper.out(2), std::out_of_range);
  EXPECT_THROW(wrapper.data(2), std::out_of_range);
  // The inner edge checks its numbers itself, just as the wrapper does.
  EXPECT_THROW(wrapper.inner().edit.out(2), std::out_of_range);
}

// Returns the message of the exception, or a fixed text that fails the matchers with a readable
// result when nothing was thrown.
template <class Build>
std::string buildError(Build build) {
  try {
    build();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

// The expected place contains this file's name, so renaming the file means changing it here too.
std::string here(int line) { return "multi_test.cpp:" + std::to_string(line); }

// Its constructor asks for an output its inner edge lacks.
class TClassMiswired : public TClassMultiBase {
 public:
  // The edge has one output, number 0, so asking for output 1 throws. The constant below is its
  // own line number minus one and must stay directly under the constructor.
  TClassMiswired() : TClassMultiBase(edit) { connect(edit.in(0), edit.out(1)); }
  static constexpr int kBadLine = __LINE__ - 1;
  THIEditMulti edit{1, 1, 0};
};

TEST_F(Containers, BuildErrorsNameThePointTheContainerAndWhereTheyWereAsked) {
  using ::testing::AllOf;
  using ::testing::HasSubstr;
  THIMultiElement<TClassProbe<THIEditMulti>> wrapper;

  // The constant names the line right after it, so nothing may be put between the two.
  const int outLine = __LINE__ + 1;
  EXPECT_THAT(buildError([&] { wrapper.out(2); }),
              AllOf(HasSubstr("TClassProbe<lotrix::THIEditMulti>"), HasSubstr("output 2 (it has 2)"),
                    HasSubstr(here(outLine))));
  EXPECT_THAT(buildError([&] { wrapper.in(5); }), HasSubstr("input 5 (it has 2)"));
  EXPECT_THAT(buildError([&] { wrapper.data(2); }), HasSubstr("data point 2 (it has 2)"));

  // Inside a container the place names the container whose constructor asked.
  EXPECT_THAT(buildError([] { THIMultiElement<TClassMiswired> miswired; }),
              AllOf(HasSubstr("inner edge has no output 1 (it has 1)"),
                    HasSubstr(here(TClassMiswired::kBadLine)), HasSubstr("TClassMiswired")));

  // A second link names both.
  THIHub hub{1};
  Recorder first, second;
  DataPoint point;
  // firstLine stands for the hub's link and firstLine + 1 for the data point's, so these three
  // lines must stay together.
  const int firstLine = __LINE__ + 1;
  connect(hub.out(0), first.doRecord);
  connect(point, wrapper.data(0));
  // As above, the second link must stay on the very next line.
  const int secondLine = __LINE__ + 1;
  const std::string twice = buildError([&] { connect(hub.out(0), second.doRecord); });
  EXPECT_THAT(twice, AllOf(HasSubstr("event point is already linked"),
                           HasSubstr("first at " + here(firstLine)),
                           HasSubstr("again at " + here(secondLine))));
  EXPECT_THAT(buildError([&] { connect(point, wrapper.data(1)); }),
              AllOf(HasSubstr("data point is already linked"),
                    HasSubstr("first at " + here(firstLine + 1))));
  EXPECT_THAT(buildError([&] { hub.out(1); }), HasSubstr("the hub has no output 1 (it has 1)"));
}

TEST_F(Containers, MultiInstanceWrapperFeedsItsCurrentInstanceAndReleasesLastToFirst) {
  std::vector<std::string> released;
  {
    // The pointer is handed on to the instance's constructor. The inner braces end the wrapper's
    // life while the log still exists, so its destructor can write there.
    THIMultiElementEx<TClassProbe<THIEditMultiEx>> wrapper(&released);
    Recorder out1;
    connect(wrapper.out(1), out1.doRecord);
    ASSERT_EQ(wrapper.instanceCount(), 1u);
    TClassProbe<THIEditMultiEx>* current = wrapper.currentInstance();
    ASSERT_NE(current, nullptr);

    call(wrapper.in(0), TData("chunk"));
    EXPECT_EQ(out1.seen, std::vector<std::string>{"chunk"});

    // Clearing hands the instance its own number on input 1, then releases it.
    call(wrapper.doClear);
    EXPECT_EQ(wrapper.instanceCount(), 0u);
    // The order shows that the number arrives while the instance is alive: its recorder writes
    // first, its destructor second.
    EXPECT_EQ(released, (std::vector<std::string>{"input 1: 0", "released 0"}));
    call(wrapper.in(0), TData("after clear"));
    // Without an instance the event goes nowhere, and the count stays at the one chunk from
    // before.
    EXPECT_EQ(out1.seen.size(), 1u);
    DataPoint point;
    // Linking to the wrapper works without an instance; it is the read that reports no value.
    connect(point, wrapper.data(0));
    TData value;
    EXPECT_FALSE(point.read(value));
  }
  // Destroying the wrapper adds no entry: the cleared instance is not released twice, and the
  // event sent after clearing created no new one.
  EXPECT_EQ(released.size(), 2u);
}

}  // namespace
}  // namespace lotrix
