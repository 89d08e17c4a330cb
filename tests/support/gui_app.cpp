// The QApplication that GUI tests need, with the program's style, created
// once per test program before the first test and destroyed after the last.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "ui/style.h"

namespace {

class GuiApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    app_ = std::make_unique<QApplication>(argc_, argv_);
    lotrix::installDesignStyle();
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "lotrix-tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new GuiApplication);

}  // namespace
