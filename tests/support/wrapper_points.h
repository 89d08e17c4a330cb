#pragma once
// A container's wrapper has exactly the points of the container's port table:
// the first input, output and data point past its counts are refused.

#include <gtest/gtest.h>

#include <stdexcept>

namespace lotrix::testing {

template <class Container, class Wrapper>
void expectNoPointPastTheCounts(Wrapper& wrapper) {
  EXPECT_THROW(wrapper.in(Container::kInputCount), std::out_of_range);
  EXPECT_THROW(wrapper.out(Container::kOutputCount), std::out_of_range);
  EXPECT_THROW(wrapper.data(Container::kDataCount), std::out_of_range);
}

}  // namespace lotrix::testing
