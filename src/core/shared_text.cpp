#include "shared_text.h"

#include <ostream>
#include <utility>

namespace lotrix {

namespace {

// Texts up to this long stay inline: the standard libraries' strings hold
// that many bytes without an allocation, so copying one cannot allocate.
constexpr std::size_t kInlineCapacity = 15;

}  // namespace

SharedText::SharedText(std::string text) {
  if (text.size() <= kInlineCapacity) {
    inline_ = std::move(text);
  } else {
    shared_ = new Buffer(std::move(text));
  }
}

SharedText::SharedText(std::string_view text) {
  if (text.size() <= kInlineCapacity) {
    inline_ = text;
  } else {
    shared_ = new Buffer(std::string(text));
  }
}

void SharedText::release() noexcept {
  Buffer* buffer = std::exchange(shared_, nullptr);
  // The last holder sees every other holder's use of the bytes finished.
  if (buffer && buffer->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete buffer;
}

std::string SharedText::take() {
  std::string text;
  if (!shared_) {
    text = std::move(inline_);
    inline_.clear();
  } else if (shared_->holders.load(std::memory_order_acquire) == 1) {
    // No other copy can reach the buffer any more: its bytes are ours.
    text = std::move(shared_->text);
  } else {
    text = shared_->text;
  }
  if (shared_) release();
  return text;
}

std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.view(); }

}  // namespace lotrix
