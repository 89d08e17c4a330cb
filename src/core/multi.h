#pragma once
// Containers: a TClass… container builds its own elements and links behind a
// THIEditMulti, its inner edge, and is placed in its parent through a wrapper.
//
// A container names its points next to its in/out table, in the table's
// order, each list closed by its count, and pins the counts to that
// table, so that adding or dropping a point is a deliberate change:
//   enum Inputs : std::size_t { kChunkIn, kResetIn, kInputCount };
//   enum Outputs : std::size_t { kRecordOut, kOutputCount };
//   enum DataPoints : std::size_t { kDataCount };
//   static_assert(kInputCount == 2 && kOutputCount == 1 && kDataCount == 0);
//   THIEditMulti edit{kInputCount, kOutputCount, kDataCount};
//
// Inside a container:
//   connect(edit.in(kChunkIn), joiner.doFormat);     // container input -> element
//   connect(adder.onResult, edit.out(kRecordOut));   // -> container output
// Outside, the wrapper offers in(n) inputs, out(n) events and data(n) sources:
//   connect(serialPort.onRead, frameAssembler.in(FrameAssembler::kChunkIn));

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "build_site.h"
#include "delivery.h"
#include "network_record.h"
#include "points.h"
#include "type_name.h"

namespace lotrix {

class THIEditMulti : NonCopyable {
 public:
  THIEditMulti(std::size_t inputs, std::size_t outputs, std::size_t dataPoints)
      : inputs_(inputs), dataPoints_(dataPoints), outputCount_(outputs) {
    if (!network::recording()) return;
    nameElements({{*this, "edit"}});
    for (std::size_t n = 0; n < inputs; ++n) {
      network::addPoint(inputs_[n].pointId(), this, "in", static_cast<int>(n));
    }
    for (std::size_t n = 0; n < dataPoints; ++n) {
      network::addPoint(dataPoints_[n].pointId(), this, "data", static_cast<int>(n));
    }
    for (std::size_t n = 0; n < outputs; ++n) {
      network::addPoint(pointIdOf(out(n)), this, "out", static_cast<int>(n), true);
    }
  }

  // Fired when the wrapper's input n is called.
  Event& in(std::size_t n, BuildSite where = BuildSite::current()) {
    return numberedPoint(inputs_, n, kOwner, "input", where);
  }
  // Fires the wrapper's output n.
  Input out(std::size_t n, BuildSite where = BuildSite::current()) {
    if (n >= outputCount_) throwNoSuchPoint(kOwner, "output", n, outputCount_, where);
    return input<&THIEditMulti::output>(this, static_cast<std::uint16_t>(n));
  }
  // Answers the wrapper's data point n.
  DataPoint& data(std::size_t n, BuildSite where = BuildSite::current()) {
    return numberedPoint(dataPoints_, n, kOwner, "data point", where);
  }

  std::size_t inputCount() const noexcept { return inputs_.size(); }
  std::size_t outputCount() const noexcept { return outputCount_; }
  std::size_t dataCount() const noexcept { return dataPoints_.size(); }

  // The wrapper's output events, which out(n) fires.
  void attach(const std::vector<Event>* outputs) noexcept { outputs_ = outputs; }

 private:
  // The place that asks names the container: its constructor builds the
  // inner network.
  static constexpr std::string_view kOwner = "the container's inner edge";

  void output(TData& data, std::uint16_t n) {
    if (outputs_) (*outputs_)[n].fire(data);
  }

  std::vector<Event> inputs_;
  std::vector<DataPoint> dataPoints_;
  std::size_t outputCount_;
  const std::vector<Event>* outputs_ = nullptr;
};

// The inner edge of a container kept by a multi-instance wrapper: knows the
// number of its instance.
class THIEditMultiEx : public THIEditMulti {
 public:
  using THIEditMulti::THIEditMulti;
  std::size_t instanceNumber() const noexcept { return instance_; }
  void setInstanceNumber(std::size_t n) noexcept { instance_ = n; }

 private:
  std::size_t instance_ = 0;
};

// Base of every container class. The derived class declares its edit element
// as its first member and hands it over here; its other elements follow in
// creation order, so they are released in the reverse order. `where`, the
// derived constructor, names the container in the network's record.
class TClassMultiBase : NonCopyable {
 public:
  THIEditMulti& editor() const noexcept { return edit_; }

 protected:
  explicit TClassMultiBase(THIEditMulti& edit, BuildSite where = BuildSite::current())
      : edit_(edit) {
    network::containerBuilt(where);
  }
  ~TClassMultiBase() = default;

 private:
  THIEditMulti& edit_;
};

namespace detail {

// Builds a container in a scope of its own of the network's record, held
// by `wrapper` (nullptr at the top).
template <class TContainer, class... Args>
std::unique_ptr<TContainer> buildInside(const void* wrapper, Args&&... args) {
  const ContainerScope scope(detail::kTypeName<TContainer>, wrapper);
  return std::make_unique<TContainer>(std::forward<Args>(args)...);
}

}  // namespace detail

// Builds a container that no wrapper holds (the main container, a tool's
// network), so that the network's record knows it.
template <class TContainer, class... Args>
std::unique_ptr<TContainer> buildContainer(Args&&... args) {
  return detail::buildInside<TContainer>(nullptr, std::forward<Args>(args)...);
}

namespace detail {

// What both wrappers offer outside: numbered inputs, outputs and data points.
class WrapperPoints : NonCopyable {
 public:
  Input in(std::size_t n, BuildSite where = BuildSite::current()) {
    if (n >= inputCount_) throwNoSuchPoint(name_, "input", n, inputCount_, where);
    return input<&WrapperPoints::inputCalled>(this, static_cast<std::uint16_t>(n));
  }
  Event& out(std::size_t n, BuildSite where = BuildSite::current()) {
    return numberedPoint(outputs_, n, name_, "output", where);
  }
  DataSource data(std::size_t n, BuildSite where = BuildSite::current()) {
    if (n >= dataCount_) throwNoSuchPoint(name_, "data point", n, dataCount_, where);
    return source<&WrapperPoints::dataRead>(this, static_cast<std::uint16_t>(n));
  }

 protected:
  WrapperPoints() = default;
  ~WrapperPoints() = default;

  // `name` is the container's, for the messages of build errors.
  void setShape(const THIEditMulti& edit, std::string_view name) {
    name_ = name;
    inputCount_ = edit.inputCount();
    dataCount_ = edit.dataCount();
    outputs_.resize(edit.outputCount());
    // Outside the container's scope: these are points of its parent.
    if (!network::recording()) return;
    for (std::size_t n = 0; n < inputCount_; ++n) {
      network::addPoint(pointIdOf(in(n)), this, "in", static_cast<int>(n), true);
    }
    for (std::size_t n = 0; n < outputs_.size(); ++n) {
      network::addPoint(outputs_[n].pointId(), this, "out", static_cast<int>(n));
    }
    for (std::size_t n = 0; n < dataCount_; ++n) {
      network::addPoint(pointIdOf(data(n)), this, "data", static_cast<int>(n), true);
    }
  }
  const std::vector<Event>* outputs() const noexcept { return &outputs_; }
  virtual THIEditMulti* current() noexcept = 0;

 private:
  void inputCalled(TData& data, std::uint16_t n) {
    if (THIEditMulti* edit = current()) edit->in(n).fire(data);
  }
  void dataRead(TData& out, std::uint16_t n) {
    THIEditMulti* edit = current();
    if (!edit || !edit->data(n).read(out)) out = TData::noValue();
  }

  std::string_view name_;
  std::size_t inputCount_ = 0;
  std::size_t dataCount_ = 0;
  std::vector<Event> outputs_;
};

}  // namespace detail

// Holds one container, built at construction.
template <class TContainer>
class THIMultiElement final : public detail::WrapperPoints {
 public:
  template <class... Args>
  explicit THIMultiElement(Args&&... args)
      : container_(detail::buildInside<TContainer>(this, std::forward<Args>(args)...)) {
    setShape(container_->editor(), detail::kTypeName<TContainer>);
    container_->editor().attach(outputs());
    Delivery::finishBuild();
  }

  TContainer& inner() noexcept { return *container_; }

 private:
  THIEditMulti* current() noexcept override { return &container_->editor(); }

  std::unique_ptr<TContainer> container_;
};

// Keeps a list of built instances and one current instance, to which its
// inputs go. The first instance is built at construction and becomes current.
template <class TContainer>
class THIMultiElementEx final : public detail::WrapperPoints {
 public:
  template <class... Args>
  explicit THIMultiElementEx(Args&&... args) {
    auto first = detail::buildInside<TContainer>(this, std::forward<Args>(args)...);
    setShape(first->edit, detail::kTypeName<TContainer>);
    add(std::move(first));
  }
  ~THIMultiElementEx() {
    // Released from the last instance to the first.
    while (!instances_.empty()) instances_.pop_back();
  }

  // Releases every instance, last to first, after handing each its own
  // number on its inner input 1 (when it has one). Afterwards inputs reach
  // nothing.
  Input doClear = input<&THIMultiElementEx::clear>(this, "doClear");

  std::size_t instanceCount() const noexcept { return instances_.size(); }
  TContainer* currentInstance() noexcept { return current_; }

 private:
  static_assert(std::is_base_of_v<THIEditMultiEx, decltype(TContainer::edit)>,
                "a multi-instance container's edit element is a THIEditMultiEx");

  void add(std::unique_ptr<TContainer> instance) {
    THIEditMultiEx& edit = instance->edit;
    edit.setInstanceNumber(instances_.size());
    edit.attach(outputs());
    current_ = instance.get();
    instances_.push_back(std::move(instance));
    Delivery::finishBuild();
  }

  void clear(TData&) {
    current_ = nullptr;
    while (!instances_.empty()) {
      THIEditMulti& edit = instances_.back()->editor();
      if (edit.inputCount() > 1) {
        edit.in(1).fire(TData(static_cast<std::int32_t>(instances_.size() - 1)));
      }
      instances_.pop_back();
    }
  }

  THIEditMulti* current() noexcept override { return current_ ? &current_->editor() : nullptr; }

  std::vector<std::unique_ptr<TContainer>> instances_;
  TContainer* current_ = nullptr;
};

}  // namespace lotrix
