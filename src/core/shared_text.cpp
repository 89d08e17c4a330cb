#include "shared_text.h"

#include <cstring>
#include <ostream>
#include <utility>

namespace lotrix {

SharedText::SharedText(std::string text) {
  if (text.size() <= kInlineCapacity) {
    std::memcpy(inline_.bytes(), text.data(), text.size());
    inlineSize_ = static_cast<std::uint8_t>(text.size());
  } else {
    shared_ = new Buffer(std::move(text));
  }
}

SharedText::SharedText(std::string_view text) {
  if (text.size() <= kInlineCapacity) {
    if (!text.empty()) std::memcpy(inline_.bytes(), text.data(), text.size());
    inlineSize_ = static_cast<std::uint8_t>(text.size());
  } else {
    shared_ = new Buffer(std::string(text));
  }
}

void SharedText::release() noexcept {
  Buffer* buffer = std::exchange(shared_, nullptr);
  // The last holder sees every other holder's use of the bytes finished.
  if (buffer->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete buffer;
}

std::string SharedText::take() {
  std::string text;
  if (!shared_) {
    text = view();
    inlineSize_ = 0;
    return text;
  }
  if (shared_->holders.load(std::memory_order_acquire) == 1) {
    // No other copy can reach the buffer any more: its bytes are ours.
    text = std::move(shared_->text);
  } else {
    text = shared_->text;
  }
  release();
  return text;
}

std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.view(); }

}  // namespace lotrix
