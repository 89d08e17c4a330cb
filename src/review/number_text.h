#pragma once
// Numbers as the review's files write and read them, the same under every
// locale: a point, at most three decimals, no trailing zeros ("243",
// "62.5", "-0.125"); read back with a point only, the whole text a number.

#include <optional>
#include <string>
#include <string_view>

namespace lotrix::review {

// Empty for a value that is not finite. `decimals`: at most that many (0-3).
std::string numberText(double value, int decimals = 3);
// The text as a finite number, or nothing (empty, blanks, "1,5", "inf").
std::optional<double> readNumber(std::string_view text);

}  // namespace lotrix::review
