/*
 * Checks isInfoSwitch() on whole argument lists, program name included: the answer is true only if
 * the second element is exactly "/ih", and a list too short to have one gives false.
 */
#include "app/info_switch.h"

#include <gtest/gtest.h>

namespace lotrix {
namespace {

TEST(InfoSwitch, OnlyAnExactFirstArgumentCounts) {
  struct Case {
    std::vector<std::string> args;
    bool info;
  };
  const Case cases[] = {
      {{"lotrix", "/ih"}, true},
      {{"lotrix", "/ih", "more"}, true},  // further arguments do not matter
      {{"lotrix", "/IH"}, false},
      {{"lotrix", "/Ih"}, false},
      {{"lotrix", "/ih2"}, false},
      {{"lotrix", "/ihx"}, false},
      {{"lotrix", "/ih "}, false},
      {{"lotrix", " /ih"}, false},
      {{"lotrix", "ih"}, false},
      {{"lotrix", "x", "/ih"}, false},
      {{"lotrix", ""}, false},
      {{"lotrix"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    // The brackets make spaces and empty arguments visible in a failure message, as in
    // [lotrix][/ih ].
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    EXPECT_EQ(isInfoSwitch(c.args), c.info) << shown;
  }
}

}  // namespace
}  // namespace lotrix
