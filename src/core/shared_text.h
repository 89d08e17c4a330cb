#pragma once
// SharedText: the byte string of a TData. Its copies share one buffer that
// is never written while shared, so a text handed to several places (a
// hub's outputs, a memory and its readers) copies no bytes. A text short
// enough for std::string's own storage is kept inline instead and costs no
// allocation at all.
//
// Threads: copies of one text may live on different threads; each copy is
// used by one thread at a time, as any value. take() moves the bytes out
// only when no other copy holds them.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace lotrix {

class SharedText {
 public:
  SharedText() noexcept = default;
  explicit SharedText(std::string text);
  explicit SharedText(std::string_view text);
  explicit SharedText(const char* text) : SharedText(std::string_view(text)) {}

  SharedText(const SharedText& other) noexcept : shared_(other.shared_) {
    if (shared_) {
      shared_->holders.fetch_add(1, std::memory_order_relaxed);
    } else {
      inline_ = other.inline_;  // fits the inline storage: no allocation
    }
  }
  SharedText& operator=(const SharedText& other) noexcept {
    if (this != &other) *this = SharedText(other);
    return *this;
  }
  SharedText(SharedText&& other) noexcept
      : inline_(std::move(other.inline_)), shared_(std::exchange(other.shared_, nullptr)) {
    other.inline_.clear();
  }
  SharedText& operator=(SharedText&& other) noexcept {
    if (this != &other) {
      if (shared_) release();
      inline_ = std::move(other.inline_);
      other.inline_.clear();
      shared_ = std::exchange(other.shared_, nullptr);
    }
    return *this;
  }
  ~SharedText() {
    if (shared_) release();
  }

  const std::string& str() const noexcept { return shared_ ? shared_->text : inline_; }
  operator const std::string&() const noexcept { return str(); }
  std::string_view view() const noexcept { return str(); }
  std::size_t size() const noexcept { return str().size(); }
  bool empty() const noexcept { return str().empty(); }
  const char* data() const noexcept { return str().data(); }

  // The text as a string of the caller's own, after which this one is
  // empty: its bytes are moved out when no copy shares them, else copied.
  std::string take();

  // Whether another copy holds the same buffer (for tests of the sharing).
  bool sharesBufferWith(const SharedText& other) const noexcept {
    return shared_ != nullptr && shared_ == other.shared_;
  }

  friend bool operator==(const SharedText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
    return a.view() == b.view();
  }

 private:
  struct Buffer {
    explicit Buffer(std::string t) : text(std::move(t)) {}
    std::atomic<std::uint32_t> holders{1};
    std::string text;
  };

  // Drops this copy's hold on its buffer, freeing it with the last hold.
  void release() noexcept;

  std::string inline_;  // the text while it fits std::string's own storage
  Buffer* shared_ = nullptr;
};

std::ostream& operator<<(std::ostream& out, const SharedText& text);

}  // namespace lotrix
