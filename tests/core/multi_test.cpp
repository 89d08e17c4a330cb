#include "core/multi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

class Recorder : NonCopyable {
 public:
  explicit Recorder(std::vector<std::string>* log = nullptr) : log_(log) {}
  Input doRecord = input<&Recorder::record>(this);
  std::vector<std::string> seen;

 private:
  void record(TData& d) {
    seen.push_back(d.toStr());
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
  explicit TClassProbe(std::vector<std::string>* released = nullptr)
      : TClassMultiBase(edit), inside(released), released_(released) {
    connect(edit.in(0), hub.doEvent);
    connect(hub.out(0), edit.out(1));
    connect(edit.in(1), inside.doRecord);
    connect(edit.data(0), constant.getValue);
  }
  ~TClassProbe() {
    if (released_) released_->push_back("released " + std::to_string(number()));
  }
  std::size_t number() const {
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
  EXPECT_EQ(value.toStr(), "inner");

  // Read with a fallback, the no-value answer gives the reader's setting.
  TData event(5);
  EXPECT_EQ(readInt(unlinked, event, 3), 3);
}

TEST_F(Containers, PointsPastTheContainersShapeFailAtBuildTime) {
  THIMultiElement<TClassProbe<THIEditMulti>> wrapper;
  EXPECT_THROW(wrapper.in(2), std::out_of_range);
  EXPECT_THROW(wrapper.out(2), std::out_of_range);
  EXPECT_THROW(wrapper.data(2), std::out_of_range);
  EXPECT_THROW(wrapper.inner().edit.out(2), std::out_of_range);
}

TEST_F(Containers, MultiInstanceWrapperFeedsItsCurrentInstanceAndReleasesLastToFirst) {
  std::vector<std::string> released;
  {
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
    EXPECT_EQ(released, (std::vector<std::string>{"input 1: 0", "released 0"}));
    call(wrapper.in(0), TData("after clear"));
    EXPECT_EQ(out1.seen.size(), 1u);
    DataPoint point;
    connect(point, wrapper.data(0));
    TData value;
    EXPECT_FALSE(point.read(value));
  }
  EXPECT_EQ(released.size(), 2u);
}

}  // namespace
}  // namespace lotrix
