#pragma once
// The name of a type, from the compiler's own spelling of a function
// signature, for messages and the network's record:
// "lotrix::TClassChildGroupBox_2508370".

#include <string_view>

namespace lotrix::detail {

// In a namespace of its own: the compiler spells a type relative to the
// namespace of the function, and from here every name is spelt in full.
template <class T>
constexpr std::string_view typeName() {
  std::string_view signature = __PRETTY_FUNCTION__;
  const auto from = signature.find("T = ");
  if (from == std::string_view::npos) return "a type";
  signature.remove_prefix(from + 4);
  return signature.substr(0, signature.find_first_of(";]"));
}

// Computed once, when the program is compiled.
template <class T>
inline constexpr std::string_view kTypeName = typeName<T>();

}  // namespace lotrix::detail
