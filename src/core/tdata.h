#pragma once
// The value carried by every event and returned by every data point.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "shared_text.h"

namespace lotrix {

class TData;

// What an event point stores: the action input to call, its element and an
// index that selects a numbered point on targets that have several.
using Handler = void (*)(void* target, TData& data, std::uint16_t index);

struct Link {
  Link() noexcept = default;
  Link(Handler h, void* t, std::uint16_t i) noexcept : handler(h), target(t), index(i) {}
  // Member by member: the compiler's own copy is a memcpy, which the address
  // sanitizer turns into a call that checks the range, on every hop of an
  // event.
  Link(const Link& other) noexcept : Link(other.handler, other.target, other.index) {}
  Link& operator=(const Link& other) noexcept {
    handler = other.handler;
    target = other.target;
    index = other.index;
    return *this;
  }

  explicit operator bool() const noexcept { return handler != nullptr; }

  Handler handler = nullptr;
  void* target = nullptr;
  std::uint16_t index = 0;
};

// Value kinds. Bit 7 of the stored kind is the forward mark.
enum DataKind : std::uint8_t {
  kNull = 0,
  kInt = 1,
  kStr = 2,
  kReal = 7,
  kNoValue = 21,  // answer of a data point whose inner side has no link
};
inline constexpr std::uint8_t kForwardMark = 0x80;

class TData {
 public:
  TData() = default;
  explicit TData(std::int32_t value) : kind_(kInt), idata(value) {}
  explicit TData(std::string value) : kind_(kStr), sdata(std::move(value)) {}
  explicit TData(std::string_view value) : kind_(kStr), sdata(value) {}
  explicit TData(const char* value) : kind_(kStr), sdata(value) {}
  explicit TData(SharedText value) : kind_(kStr), sdata(std::move(value)) {}
  explicit TData(double value) : kind_(kReal), rdata(value) {}
  static TData noValue() {
    TData d;
    d.kind_ = kNoValue;
    return d;
  }

  TData(const TData& other)
      : kind_(other.kind_),
        idata(other.idata),
        sdata(other.sdata),
        rdata(other.rdata),
        forward_(other.forward_) {
    if (other.next_) copyChain(other);
  }
  TData& operator=(const TData& other);
  TData(TData&&) noexcept = default;
  TData& operator=(TData&&) noexcept = default;
  ~TData() {
    if (next_) dropChain();
  }

  // The kind without the forward mark.
  std::uint8_t kind() const noexcept { return kind_ & ~kForwardMark; }
  bool isNull() const noexcept { return kind() == kNull; }
  bool isNoValue() const noexcept { return kind() == kNoValue; }

  std::int32_t toInt() const;
  std::string toStr() const;
  // The value as text, as toStr(); a string value shares its bytes.
  SharedText toText() const;
  double toReal() const;

  // Multi-value chain: the following values of this one.
  const TData* nextPart() const noexcept { return next_.get(); }
  void append(TData value);
  // Replaces this value by its next part (or by nothing when it has none).
  void advance();

  // Forwarding: an element that only passes a value on marks it with the link
  // to call next; the dispatcher clears the mark and calls that link.
  bool forwardMarked() const noexcept { return (kind_ & kForwardMark) != 0; }
  void markForward(Link next) noexcept {
    kind_ |= kForwardMark;
    forward_ = next;
  }
  Link takeForward() noexcept {
    kind_ &= ~kForwardMark;
    Link next = forward_;
    forward_ = {};
    return next;
  }

 private:
  std::uint8_t kind_ = kNull;

 public:
  std::int32_t idata = 0;
  SharedText sdata;  // copies share its bytes
  double rdata = 0.0;

 private:
  // The parts after the first, copied and released in loops so that a long
  // multi-value cannot exhaust the stack.
  void copyChain(const TData& other);
  void dropChain() noexcept;

  Link forward_;
  std::unique_ptr<TData> next_;
};

// The conversions of a value's payload, usable on their own.
std::int32_t stringToInteger(std::string_view text);
double stringToReal(std::string_view text);
std::string realToString(double value);
std::int32_t realToInteger(double value);

}  // namespace lotrix
