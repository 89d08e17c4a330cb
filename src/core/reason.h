#pragma once
// Why something failed, in the two languages it is told in: English for the
// stderr line (kept as it is for scripts and bug reports) and Russian for the
// window. What the system gives -- paths, device names, its own error message
// -- is the same in both. Both are UTF-8.
//
//   Reason why = Reason::same(port + ": ") + Reason{"in use", "занят"};

#include <string>
#include <utility>

namespace lotrix {

struct Reason {
  std::string english;
  std::string russian;

  // A text that reads the same in both languages: a path, a name, the
  // system's message.
  static Reason same(std::string text) { return {text, std::move(text)}; }

  Reason& operator+=(const Reason& more) {
    english += more.english;
    russian += more.russian;
    return *this;
  }
  friend Reason operator+(Reason left, const Reason& right) { return left += right; }

  bool empty() const noexcept { return english.empty() && russian.empty(); }
  bool operator==(const Reason&) const = default;
};

}  // namespace lotrix
