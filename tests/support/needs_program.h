#pragma once
// Tests that need an outside program (Xvfb, xdotool, xprop, the simulator)
// skip when it is missing, except under CI=true: there the install step
// provides every one of them, so a missing program fails the test and a
// lost install step cannot pass unseen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace lotrix::testing {

inline bool missingProgramsFail() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace lotrix::testing

// In a test body or SetUp(): unless `available`, ends the test as skipped
// (or, under CI=true, failed), saying what it needs.
#define LOTRIX_NEEDS(available, what)                                       \
  do {                                                                      \
    if (!(available)) {                                                     \
      if (::lotrix::testing::missingProgramsFail()) {                       \
        GTEST_FAIL() << "CI=true and missing: " << what;                    \
      }                                                                     \
      GTEST_SKIP() << "needs " << what;                                     \
    }                                                                       \
  } while (false)
