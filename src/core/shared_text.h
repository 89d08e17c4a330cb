#pragma once
// SharedText: the byte string of a TData. Its copies share one buffer that
// is never written while shared, so a text handed to several places (a
// hub's outputs, a memory and its readers) copies no bytes. A text of up to
// kInlineCapacity bytes is kept in the value itself and costs no allocation.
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
  // As many bytes as a std::string holds without an allocation, so that
  // take() of an inline text does not allocate either.
  static constexpr std::size_t kInlineCapacity = 15;

  SharedText() noexcept = default;
  explicit SharedText(std::string text);
  explicit SharedText(std::string_view text);
  explicit SharedText(const char* text) : SharedText(std::string_view(text)) {}

  SharedText(const SharedText& other) noexcept
      : inline_(other.inline_), inlineSize_(other.inlineSize_), shared_(other.shared_) {
    if (shared_) shared_->holders.fetch_add(1, std::memory_order_relaxed);
  }
  SharedText& operator=(const SharedText& other) noexcept {
    if (this != &other) *this = SharedText(other);
    return *this;
  }
  SharedText(SharedText&& other) noexcept
      : inline_(other.inline_),
        inlineSize_(std::exchange(other.inlineSize_, 0)),
        shared_(std::exchange(other.shared_, nullptr)) {}
  SharedText& operator=(SharedText&& other) noexcept {
    if (this != &other) {
      if (shared_) release();
      inline_ = other.inline_;
      inlineSize_ = std::exchange(other.inlineSize_, 0);
      shared_ = std::exchange(other.shared_, nullptr);
    }
    return *this;
  }
  ~SharedText() {
    if (shared_) release();
  }

  std::string_view view() const noexcept {
    return shared_ ? std::string_view(shared_->text) : std::string_view(inline_.bytes(), inlineSize_);
  }
  std::size_t size() const noexcept { return view().size(); }
  bool empty() const noexcept { return view().empty(); }
  const char* data() const noexcept { return view().data(); }
  // A copy of the text as a string.
  std::string str() const { return std::string(view()); }
  operator std::string() const { return str(); }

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

  // The text while it fits, as two words copied one by one: the compiler's
  // own copy of such a member is a memcpy, which the address sanitizer
  // turns into a call that checks the range, and texts are copied and
  // moved on every hop of an event.
  struct InlineBytes {
    InlineBytes() noexcept = default;
    InlineBytes(const InlineBytes& other) noexcept { *this = other; }
    InlineBytes& operator=(const InlineBytes& other) noexcept {
      words[0] = other.words[0];
      words[1] = other.words[1];
      return *this;
    }
    char* bytes() noexcept { return reinterpret_cast<char*>(words); }
    const char* bytes() const noexcept { return reinterpret_cast<const char*>(words); }

    std::uint64_t words[2] = {0, 0};
  };
  static_assert(sizeof(InlineBytes) > kInlineCapacity);

  InlineBytes inline_;
  std::uint8_t inlineSize_ = 0;
  Buffer* shared_ = nullptr;  // else the text's buffer
};

std::ostream& operator<<(std::ostream& out, const SharedText& text);

}  // namespace lotrix
