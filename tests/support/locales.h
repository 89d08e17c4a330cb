#pragma once
// The locales numbers must not depend on: "C", and two with a decimal comma
// (Russian, the window's own language, and German). ScopedLocale sets one
// for the whole process, as Qt does at start-up from the environment, and
// gives back the one before. Tests that need them skip when one is missing,
// or fail under CI=true: the test script makes them with localedef.

#include <clocale>
#include <string>
#include <vector>

#include "support/needs_program.h"

namespace lotrix::testing {

#ifdef _WIN32
// The C runtime's names of the same locales on Windows.
inline const std::vector<std::string> kTestLocales = {"C", "Russian_Russia.1251", "German_Germany.1252"};
#else
inline const std::vector<std::string> kTestLocales = {"C", "ru_RU.UTF-8", "de_DE.UTF-8"};
#endif

class ScopedLocale {
 public:
  explicit ScopedLocale(const std::string& name) : before_(std::setlocale(LC_ALL, nullptr)) {
    active_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, before_.c_str()); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

  // Whether the locale was set (it exists on this machine).
  bool active() const noexcept { return active_; }

 private:
  std::string before_;
  bool active_ = false;
};

// Whether every test locale can be set.
inline bool testLocalesPresent() {
  for (const std::string& name : kTestLocales) {
    if (!ScopedLocale(name).active()) return false;
  }
  return true;
}

}  // namespace lotrix::testing

// In a test body or SetUp(): unless every test locale exists, ends the test
// as skipped (or, under CI=true, failed).
#define LOTRIX_NEEDS_TEST_LOCALES()                                                 \
  LOTRIX_NEEDS(::lotrix::testing::testLocalesPresent(),                             \
               "the locales ru_RU.UTF-8 and de_DE.UTF-8 (scripts/make-test-locales.sh)")
